// Windows resource scripts (.rc): preprocessor lines, resource declarations (name, type,
// attributes, arguments, header statements, a BEGIN/END or brace block of statements), string
// tables and top-level LANGUAGE/VERSION/CHARACTERISTICS statements. Comments are extras;
// preprocessor lines stand at the top level, among a resource's header statements (`#ifdef _DEBUG`
// around FILEFLAGS) and among a block's statements (as extras they made the tables explode).

// Keywords are case-insensitive; the usual spellings (upper, lower, capitalised) are string
// tokens, since the generator extracts only string keywords from the identifier token.
const kw = word => alias(choice(word, word.toLowerCase(), word[0] + word.slice(1).toLowerCase()), word);

const RESOURCE_TYPES = [
  'ACCELERATORS', 'ANICURSOR', 'ANIICON', 'BITMAP', 'CURSOR', 'DIALOG', 'DIALOGEX', 'DLGINCLUDE',
  'DLGINIT', 'FONT', 'HTML', 'ICON', 'MENU', 'MENUEX', 'MESSAGETABLE', 'PLUGPLAY', 'RCDATA',
  'TEXTINCLUDE', 'TOOLBAR', 'VERSIONINFO', 'VXD',
];

// Statements that stand between a resource's arguments and its block.
const HEADER_STATEMENTS = [
  'CAPTION', 'CHARACTERISTICS', 'CLASS', 'EXSTYLE', 'FONT', 'LANGUAGE', 'MENU', 'STYLE', 'VERSION',
  'FILEVERSION', 'PRODUCTVERSION', 'FILEFLAGSMASK', 'FILEFLAGS', 'FILEOS', 'FILETYPE', 'FILESUBTYPE',
];

// Statements inside a block (controls, menu items, version blocks and values, toolbar buttons).
const BLOCK_STATEMENTS = [
  'AUTO3STATE', 'AUTOCHECKBOX', 'AUTORADIOBUTTON', 'BLOCK', 'BUTTON', 'CHECKBOX', 'COMBOBOX',
  'CONTROL', 'CTEXT', 'DEFPUSHBUTTON', 'EDITTEXT', 'GROUPBOX', 'ICON', 'LISTBOX', 'LTEXT',
  'MENUITEM', 'POPUP', 'PUSHBOX', 'PUSHBUTTON', 'RADIOBUTTON', 'RTEXT', 'SCROLLBAR', 'STATE3',
  'VALUE',
];

const ATTRIBUTES = [
  'PRELOAD', 'LOADONCALL', 'FIXED', 'MOVEABLE', 'DISCARDABLE', 'PURE', 'IMPURE', 'SHARED',
  'NONSHARED',
];

const PREC = { or: 1, and: 2, additive: 3, multiplicative: 4, unary: 5 };

module.exports = grammar({
  name: 'windows_resource',

  extras: $ => [/[\s\uFEFF]/, $.comment],

  word: $ => $.identifier,

  rules: {
    source_file: $ => repeat($._top_level),

    _top_level: $ => choice(
      $._preproc,
      $.resource_declaration,
      $.string_table,
      $.language_statement,
      $.version_statement,
      $.characteristics_statement,
    ),

    // Right-associative: a header statement or preprocessor line after the arguments belongs to
    // the resource (`#ifdef _DEBUG` / `FILEFLAGS 0x1L` inside VERSIONINFO), also after a file
    // resource such as `IDI_APP ICON "app.ico"`, where it could have been top-level.
    resource_declaration: $ => prec.right(seq(
      field('name', $.resource_identifier),
      field('type', $.resource_type),
      repeat($.resource_attribute),
      optional($.arguments),
      repeat(choice($.header_statement, $._preproc)),
      optional($.block),
    )),

    resource_identifier: $ => choice($.identifier, $.number_literal),

    resource_type: $ => choice(...RESOURCE_TYPES.map(kw), $.identifier, $.number_literal, $.string_literal),

    resource_attribute: _ => choice(...ATTRIBUTES.map(kw)),

    string_table: $ => seq(
      kw('STRINGTABLE'),
      repeat($.resource_attribute),
      repeat($.header_statement),
      $.block,
    ),

    language_statement: $ => seq(kw('LANGUAGE'), $.arguments),
    version_statement: $ => seq(kw('VERSION'), $.arguments),
    characteristics_statement: $ => seq(kw('CHARACTERISTICS'), $.arguments),

    header_statement: $ => prec.right(seq(choice(...HEADER_STATEMENTS.map(kw)), optional($.arguments))),

    block: $ => seq(
      choice(kw('BEGIN'), '{'),
      repeat(choice($.statement, $._preproc)),
      choice(kw('END'), '}'),
    ),

    // `LTEXT "Name:", IDC_STATIC, 7, 7, 40, 8`, `IDS_HELLO "Hello"`, `"N", ID_NEW, VIRTKEY`,
    // `POPUP "&File" BEGIN ... END`. A statement ends where an expression is not followed by a
    // comma, so the next line's first word starts the next statement. Right-associative: what may
    // continue the statement (a first argument, a block) does.
    statement: $ => prec.right(seq(
      choice(field('keyword', choice(...BLOCK_STATEMENTS.map(kw))), field('head', $._expression)),
      optional(seq(optional(','), $.arguments)),
      optional($.block),
    )),

    arguments: $ => prec.right(seq($._expression, repeat(seq(',', $._expression)))),

    // SEPARATOR is an argument (`MENUITEM SEPARATOR`) and, alone, a toolbar statement.
    _expression: $ => choice(
      kw('SEPARATOR'),
      $.identifier,
      $.number_literal,
      $.string_literal,
      $.file_name,
      $.unary_expression,
      $.binary_expression,
      $.parenthesized_expression,
    ),

    unary_expression: $ => prec(PREC.unary, seq(choice('-', '~', '+', kw('NOT')), $._expression)),

    binary_expression: $ => choice(
      ...[
        ['|', PREC.or],
        ['&', PREC.and],
        ['+', PREC.additive],
        ['-', PREC.additive],
        ['*', PREC.multiplicative],
        ['/', PREC.multiplicative],
      ].map(([op, p]) => prec.left(p, seq($._expression, op, $._expression))),
    ),

    parenthesized_expression: $ => seq('(', $._expression, ')'),

    identifier: _ => /[A-Za-z_][A-Za-z0-9_]*/,

    number_literal: _ => /(0[xX][0-9A-Fa-f]+|[0-9]+)[lLuU]*/,

    // An unquoted file name: `res\app.ico`, `app.manifest` (it needs the dot).
    file_name: _ => /[A-Za-z0-9_\\\/:.\-]*[A-Za-z0-9_]\.[A-Za-z0-9_.]+/,

    // `"text"`, `L"wide"`; `""` inside stands for one quote. The pieces touch the quotes and
    // outrank comments, so `"http://x"` stays a string.
    string_literal: $ => seq(
      choice('"', 'L"', 'l"'),
      repeat(choice(
        alias(token.immediate(prec(1, /[^"\\\r\n]+/)), $.string_content),
        $.escape_sequence,
      )),
      token.immediate('"'),
    ),

    escape_sequence: _ => token.immediate(prec(1, choice(
      '""',
      /\\([0-7]{1,3}|x[0-9A-Fa-f]+|[^\r\n])/,
      /\\\r?\n/,
    ))),

    comment: _ => token(choice(
      seq('//', /[^\r\n]*/),
      seq('/*', /[^*]*\*+([^/*][^*]*\*+)*/, '/'),
    )),

    _preproc: $ => choice($.preproc_include, $.preproc_define, $.preproc_directive),

    preproc_include: $ => seq(
      alias(token(prec(1, /#[ \t]*include/)), '#include'),
      field('path', choice($.string_literal, $.system_lib_string)),
    ),

    system_lib_string: _ => /<[^>\r\n]*>/,

    preproc_define: $ => seq(
      alias(token(prec(1, /#[ \t]*define/)), '#define'),
      field('name', $.identifier),
      optional(field('value', $.preproc_arg)),
    ),

    // `#if`, `#ifdef`, `#ifndef`, `#elif`, `#else`, `#endif`, `#undef`, `#pragma`, `#error`, `#line`.
    preproc_directive: $ => seq(
      field('directive', alias(/#[ \t]*[A-Za-z_]+/, $.directive_name)),
      optional(field('argument', $.preproc_arg)),
    ),

    // The rest of the line after a directive; the leading blanks keep it on the directive's line.
    preproc_arg: _ => token.immediate(prec(1, /[ \t]+[^\s]([^\r\n]*[^\s])?/)),
  },
});
