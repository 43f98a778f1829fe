// HTTP request files (.http / .rest): requests separated by `###` lines, each a request line,
// headers, and after a blank line a body. Line breaks are tokens: the blank line ends the headers.
module.exports = grammar({
  name: 'http',

  extras: $ => [/[ \t\f\uFEFF]/],

  rules: {
    // At most one request between separators: after a request only a `###` line starts anything
    // new, so header names and body lines never compete with a next request line. Comments and
    // variables before it end with their line break, so `@key = ABC` never reads as a request.
    document: $ => seq(
      optional($._section),
      repeat(seq($.separator, optional($._section))),
    ),

    _section: $ => choice(
      seq(repeat1($._preamble_line), optional($._last)),
      $._last,
    ),

    _preamble_line: $ => seq(optional(choice($.comment, $.variable_declaration)), $._newline),

    _last: $ => choice($.request, $.comment, $.variable_declaration),

    // `###` with an optional title; wins over a comment or body line with the same text.
    separator: _ => token(prec(3, /###[^\r\n]*/)),

    comment: _ => token(prec(1, /(#|\/\/)[^\r\n]*/)),

    // `@name = value`, a file-level variable.
    variable_declaration: $ => prec.right(seq(
      '@',
      field('name', $.identifier),
      '=',
      optional(field('value', $.value)),
    )),

    identifier: _ => /[A-Za-z_][A-Za-z0-9_.\-]*/,

    // Right-associative: a line break after a request line or header continues the request
    // rather than closing it; a request closes at the next `###` or the end of the file.
    request: $ => prec.right(seq(
      optional(field('method', $.method)),
      field('url', $.target_url),
      optional(field('version', $.http_version)),
      repeat(seq($._newline, choice(
        $.header,
        $.query_continuation,
        $.comment,
        $.response_handler,
        $.response_redirect,
      ))),
      optional(choice(
        $._newline,
        seq($._newline, $._newline, optional($.body)),
      )),
    )),

    // `    &page=2` or `?q=1` on its own line continues the query of the request line; wins over a
    // header name, which may hold `&`.
    query_continuation: $ => seq(
      alias(token(prec(2, /[?&]/)), $.query_separator),
      optional(alias($._url_rest, $.text)),
    ),

    _url_rest: _ => token.immediate(/[^\s]+/),

    // Wins over a URL or header name spelled the same.
    method: _ => token(prec(2, /[A-Z]+/)),

    // Right-associative here and in `value`: pieces run to the end of the line.
    target_url: $ => prec.right(repeat1(choice($.variable, alias($._url_text, $.text)))),

    // Never starts with `@`, which opens a variable declaration.
    _url_text: _ => /[^\s{@][^\s{]*|\{/,

    http_version: _ => token(prec(2, /HTTP\/[0-9](\.[0-9])?/)),

    header: $ => prec.right(seq(
      field('name', $.header_name),
      ':',
      optional(field('value', $.value)),
    )),

    // Wins over a URL text that would swallow the `:`.
    header_name: _ => token(prec(1, /[A-Za-z0-9!$%&'*+.^_`|~\-]+/)),

    value: $ => prec.right(repeat1(choice($.variable, alias($._value_text, $.text)))),

    // Wins over a URL text after `@name =`.
    _value_text: _ => token(prec(1, /[^\s{][^\r\n{]*|\{/)),

    // `{{name}}`
    // `{{` outranks the one-brace text that value pieces allow.
    variable: $ => seq(token(prec(2, '{{')), optional(field('name', $.identifier)), '}}'),

    // A body runs to the next `###`; its lines stay text, except `< path` file references and
    // the response handlers and redirects that close a request.
    body: $ => prec.right(repeat1(choice(
      alias($._body_line, $.text),
      $.external_body,
      $.response_handler,
      $.response_redirect,
      $._newline,
    ))),

    _body_line: _ => token(prec(-1, /[^\r\n]+/)),

    // `< ./file.json` or `<@ ./template.json` (variables substituted); `<tag>` stays body text.
    external_body: $ => seq(
      alias(token(prec(2, /<@?[ \t]/)), '<'),
      field('path', $.path),
    ),

    path: _ => /[^\s]([^\r\n]*[^\s])?/,

    // `> {% script %}` response handler and `>> file` response redirect.
    response_handler: _ => token(prec(2, seq(/>[ \t]*\{%/, /([^%]|%+[^%}])*/, /%+\}/))),

    response_redirect: $ => seq(
      alias(token(prec(2, />>!?/)), '>>'),
      field('path', $.path),
    ),

    _newline: _ => /\r?\n/,
  },
});
