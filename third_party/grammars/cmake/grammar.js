// CMake listfiles: command invocations with bracket, quoted and unquoted arguments, variable
// references, generator expressions, and the block commands (if, foreach, while, function, macro,
// block) grouped with their bodies. Bracket arguments and bracket comments come from the external
// scanner, since their closing bracket must repeat the opening's run of `=`; so does the text of a
// quoted argument, so that a `#` or blank in it is text and never a comment or white space.

// Command names are case-insensitive; the block commands are recognised in their usual spellings
// (lower, upper, capitalised and the given camel forms) as strings, since the generator only
// extracts string keywords from the identifier token, not case-insensitive patterns.
const keyword = (word, ...camel) => alias(choice(
  word, word.toUpperCase(), word[0].toUpperCase() + word.slice(1), ...camel), word);

// A command invocation whose name is the given keyword.
const command = ($, word, ...camel) => seq(keyword(word, ...camel), $.argument_list);

// The pieces after the first one of an unquoted argument must touch it: they open with tokens
// that admit no white space before them, and outrank the same text opening a new argument.
const touching = text => token.immediate(prec(1, text));

module.exports = grammar({
  name: 'cmake',

  externals: $ => [$.bracket_argument, $.bracket_comment, $.quoted_text],

  extras: $ => [/[\s\uFEFF]/, $.bracket_comment, $.line_comment],

  word: $ => $.identifier,

  rules: {
    source_file: $ => repeat($._command),

    _command: $ => choice(
      $.normal_command,
      $.if_condition,
      $.foreach_loop,
      $.while_loop,
      $.function_def,
      $.macro_def,
      $.block_def,
    ),

    normal_command: $ => seq(field('name', $.identifier), $.argument_list),

    identifier: _ => /[A-Za-z_][A-Za-z0-9_]*/,

    // Parentheses nest inside arguments: `if((A AND B) OR C)`.
    argument_list: $ => seq('(', repeat(choice($.argument, $.argument_list)), ')'),

    argument: $ => choice($.bracket_argument, $.quoted_argument, $.unquoted_argument),

    quoted_argument: $ => seq(
      '"',
      repeat(choice(
        $.quoted_text,
        $.escape_sequence,
        $.variable_ref,
        $.generator_expression,
      )),
      '"',
    ),

    // `\;`, `\n`, `\"`, `\$`, ... and a backslash before a line break (a continuation).
    escape_sequence: _ => /\\([^\r\n]|\r?\n)/,

    unquoted_argument: $ => prec.right(seq(
      choice(
        alias($._unquoted_text, $.unquoted_text),
        $.escape_sequence,
        $.variable_ref,
        $.generator_expression,
      ),
      repeat(choice(
        alias(touching(/[^\s()#"\\$]+|\$/), $.unquoted_text),
        alias(touching(/\\([^\r\n]|\r?\n)/), $.escape_sequence),
        alias($._touching_variable_ref, $.variable_ref),
        alias($._touching_generator_expression, $.generator_expression),
      )),
    )),

    // A lone `$` is text; `${`, `$ENV{`, `$CACHE{` and `$<` are longer and win.
    _unquoted_text: _ => /[^\s()#"\\$]+|\$/,

    // `${name}`, `$ENV{name}`, `$CACHE{name}`; names nest: `${prefix_${suffix}}`.
    variable_ref: $ => seq(choice('${', '$ENV{', '$CACHE{'), optional($._variable_name), '}'),

    _touching_variable_ref: $ => seq(
      choice(touching('${'), touching('$ENV{'), touching('$CACHE{')),
      optional($._variable_name),
      '}',
    ),

    _variable_name: $ => repeat1(choice(
      alias(/[A-Za-z0-9\/_.+\-]+/, $.variable),
      $.variable_ref,
      $.escape_sequence,
    )),

    // `$<CONFIG:Debug>`, `$<$<BOOL:${X}>:-g>`, `$<TARGET_FILE:app>`.
    generator_expression: $ => seq('$<', optional($._generator_content), '>'),

    _touching_generator_expression: $ => seq(touching('$<'), optional($._generator_content), '>'),

    _generator_content: $ => repeat1(choice(
      alias(/[^\s<>$"\\,:;()]+|\$/, $.generator_text),
      $.generator_expression,
      $.variable_ref,
      $.quoted_argument,
      $.escape_sequence,
      ',',
      ':',
      ';',
    )),

    line_comment: _ => token(seq('#', /[^\r\n]*/)),

    _body: $ => repeat1($._command),

    if_condition: $ => seq(
      $.if_command,
      optional($._body),
      repeat(seq($.elseif_command, optional($._body))),
      optional(seq($.else_command, optional($._body))),
      $.endif_command,
    ),
    if_command: $ => command($, 'if'),
    elseif_command: $ => command($, 'elseif', 'ElseIf'),
    else_command: $ => command($, 'else'),
    endif_command: $ => command($, 'endif', 'EndIf'),

    foreach_loop: $ => seq($.foreach_command, optional($._body), $.endforeach_command),
    foreach_command: $ => command($, 'foreach', 'ForEach'),
    endforeach_command: $ => command($, 'endforeach', 'EndForEach'),

    while_loop: $ => seq($.while_command, optional($._body), $.endwhile_command),
    while_command: $ => command($, 'while'),
    endwhile_command: $ => command($, 'endwhile', 'EndWhile'),

    function_def: $ => seq($.function_command, optional($._body), $.endfunction_command),
    function_command: $ => command($, 'function'),
    endfunction_command: $ => command($, 'endfunction', 'EndFunction'),

    macro_def: $ => seq($.macro_command, optional($._body), $.endmacro_command),
    macro_command: $ => command($, 'macro'),
    endmacro_command: $ => command($, 'endmacro', 'EndMacro'),

    block_def: $ => seq($.block_command, optional($._body), $.endblock_command),
    block_command: $ => command($, 'block'),
    endblock_command: $ => command($, 'endblock', 'EndBlock'),
  },
});
