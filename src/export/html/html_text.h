// Texts of the HTML export: cell texts, attribute values, CSS strings and the
// links that may be written.
#pragma once

#include <QByteArray>
#include <QString>

// A cell's text as UTF-8: "&", "<", ">" and the double quote as entities, a
// line break (CR LF, or a lone LF) as "<br>". With allowTags the formatting
// tags the text renderer knows (<b>, <i>, <u>, <strike>, <sub>, <sup>, their
// closing forms, <font color=...> and </font>) pass as tags; <nowrap> tags are
// left out; everything else is escaped. Characters HTML forbids are dropped.
QByteArray HtmlCellText(const QString &text, bool allowTags);
// text as UTF-8 for element content and attribute values.
QByteArray HtmlText(const QString &text);
// text as the content of a double-quoted CSS string inside a style element.
QByteArray CssString(const QString &text);
// Whether url may be written as a link: no script scheme (javascript:,
// vbscript:, data:), however it is cased or spaced.
bool IsSafeLink(const QString &url);
// Letters and digits as they are, every other UTF-8 byte as "%" and two
// upper-case hexadecimal digits.
QByteArray UrlEncoded(const QString &text);
