// gitignore files: one pattern or comment per line. Blanks inside a pattern belong to it, trailing
// blanks do not (they are extras after the last token), and `\ ` keeps one.
module.exports = grammar({
  name: 'gitignore',

  extras: $ => [/[ \t\f\uFEFF]/],

  rules: {
    // Lines are separated by line breaks, so a `#` or `!` after a blank in a pattern is text.
    document: $ => seq(optional($._line), repeat(seq($._newline, optional($._line)))),

    _line: $ => choice($.comment, $.pattern),

    // Only a `#` that starts a line opens a comment; `\#` starts a pattern.
    comment: _ => token(prec(1, /#[^\r\n]*/)),

    // Right-associative: a pattern takes every piece up to the end of its line.
    pattern: $ => prec.right(choice(
      seq($.negation, repeat($._piece)),
      repeat1($._piece),
    )),

    negation: _ => token(prec(1, '!')),

    _piece: $ => choice(
      $.pattern_text,
      $.directory_separator,
      $.wildcard,
      $.any_char,
      $.globstar,
      $.escape_sequence,
      $.bracket_expression,
    ),

    // Never starts with `!` or `#` (negation and comment win at the start of a line), but holds
    // them further on.
    pattern_text: _ => /[^\s\\*?\[\/!#]([^\s\\*?\[\/])*|[!#][^\s\\*?\[\/]*/,

    directory_separator: _ => '/',
    wildcard: _ => '*',
    // `**` is one token: longest match over two `*`.
    globstar: _ => '**',
    any_char: _ => '?',
    escape_sequence: _ => /\\[^\r\n]/,

    // `[abc]`, `[!a-z]`, `[^0-9]`, `[[:alpha:]_]`, `[]a]` (a leading `]` is a member).
    bracket_expression: $ => seq(
      '[',
      optional(alias(/[!^]/, $.bracket_negation)),
      choice(
        seq(alias(']', $.bracket_char), repeat($._bracket_member)),
        repeat1($._bracket_member),
      ),
      ']',
    ),

    _bracket_member: $ => choice(
      $.bracket_range,
      $.character_class,
      alias(/\\./, $.escape_sequence),
      alias(/[^\]\\\r\n]/, $.bracket_char),
    ),

    bracket_range: _ => /[^\]\\\r\n]-[^\]\\\r\n]/,

    character_class: _ => /\[:[a-z]+:\]/,

    _newline: _ => /\r?\n/,
  },
});
