// INI files: sections, settings and whole-line comments. Line breaks are tokens of their own, so a
// value never runs onto the next line and an empty value stays empty.
module.exports = grammar({
  name: 'ini',

  extras: $ => [/[ \t\f\uFEFF]/],

  rules: {
    document: $ => seq(
      repeat(choice($.setting, $.comment, $._newline)),
      repeat($.section),
    ),

    // A section runs until the next section header.
    section: $ => prec.right(seq(
      $.section_name,
      repeat(choice($.setting, $.comment, $._newline)),
    )),

    section_name: $ => seq('[', alias(/[^\]\r\n]+/, $.text), ']'),

    // `key = value`, `key=` or a bare `key`; the value is the rest of the line, `=` and `;` included.
    setting: $ => seq(
      $.setting_name,
      optional(seq('=', optional($.setting_value))),
    ),

    // Ends on a non-blank, so the blanks before `=` are not part of the name.
    setting_name: _ => /[^\s=;#\[]([^=\r\n]*[^\s=])?/,

    // Wins over a setting name that would match the same text after `=`.
    setting_value: _ => token(prec(1, /[^\s]([^\r\n]*[^\s])?/)),

    // Only a `;` or `#` that starts a line opens a comment.
    comment: _ => token(seq(/[;#]/, /[^\r\n]*/)),

    _newline: _ => /\r?\n/,
  },
});
