// Parsing and evaluating filter texts.
#include "platform/db/filter_expression.h"

#include "platform/db/ado/sql_driver.h"
#include "platform/db/data_set.h"
#include "platform/db/db_errors.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/date_time.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Turns a filter text into a tree once, then tests the data set's current record against that tree
// as often as asked. TParser works by recursive descent, with one method for each level of
// precedence, and raises EDatabaseError on bad text. Test walks the tree for a yes or no, Evaluate
// supplies the values at its leaves, and Compare and Like decide between two values. Fields are
// looked up by name during the test, so parsing needs no data set. Null matches no comparison and
// no LIKE; IS NULL is the way to find it.
struct TValue {
  enum TKind { vNull, vNumber, vText } kind = vNull;
  double number = 0;
  QString text;
  // A date or time field's value: text compared with it is read as a date.
  bool dateTime = false;
  // The exact value of an integer field or literal: a 64-bit integer past 2^53 has no double of its own.
  std::optional<Int64> whole;

  // Leaves whole unset, so values made here are compared as doubles unless the caller fills it in.
  static TValue Number(double number, bool dateTime = false) { return {vNumber, number, QString(), dateTime, {}}; }
  static TValue Text(const QString &text) { return {vText, 0, text, false, {}}; }
};

// nkField and nkConstant are leaves; nkNot and nkIsNull have one child, the others two.
enum TNodeKind { nkOr, nkAnd, nkNot, nkCompare, nkLike, nkIsNull, nkField, nkConstant };

} // namespace

// The kind decides which members count: op for comparisons, negate for IS NULL and LIKE, field or
// constant for leaves.
struct TFilterNode {
  explicit TFilterNode(TNodeKind k) : kind(k) {}
  TNodeKind kind;
  QString op; // comparison operator
  bool negate = false;
  QString field;
  TValue constant;
  std::vector<std::unique_ptr<TFilterNode>> children;
};

namespace {

// The methods share pos_, and each leaves it just behind what it has read. From loosest to
// tightest the order is OR, AND, NOT, then a comparison or a parenthesis.
class TParser {
public:
  explicit TParser(const QString &text) : text_(text) {}

  std::unique_ptr<TFilterNode> Parse() {
    auto node = Or();
    SkipSpace();
    // Anything left over is an error, so "A = 1 B" fails at "B" and is not silently cut short.
    if (pos_ < text_.size())
      Fail(QStringLiteral("unexpected \"%1\"").arg(text_.mid(pos_)));
    return node;
  }

private:
  [[noreturn]] void Fail(const QString &what) const {
    throw EDatabaseError(QStringLiteral("Filter \"%1\": %2").arg(text_, what));
  }
  void SkipSpace() {
    while (pos_ < text_.size() && text_[pos_].isSpace())
      ++pos_;
  }
  // A keyword as a whole word.
  bool Keyword(const char *word) {
    SkipSpace();
    const QString w = QString::fromLatin1(word);
    if (text_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
      return false;
    // The next character must not continue the word, otherwise a field named ORDER would be read
    // as OR followed by "DER".
    const qsizetype end = pos_ + w.size();
    if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == '_'))
      return false;
    // The position passes the word only on a match, so callers can try one keyword after another;
    // skipped blanks do no harm.
    pos_ = end;
    return true;
  }
  std::unique_ptr<TFilterNode> Binary(TNodeKind kind, std::unique_ptr<TFilterNode> left,
                                      std::unique_ptr<TFilterNode> right) {
    auto node = std::make_unique<TFilterNode>(kind);
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return node;
  }
  // Since the operands come from And, "a OR b AND c" groups as a OR (b AND c). Chains group from
  // the left.
  std::unique_ptr<TFilterNode> Or() {
    auto node = And();
    while (Keyword("OR"))
      node = Binary(nkOr, std::move(node), And());
    return node;
  }
  std::unique_ptr<TFilterNode> And() {
    auto node = Not();
    while (Keyword("AND"))
      node = Binary(nkAnd, std::move(node), Not());
    return node;
  }
  // NOT covers only the next comparison or parenthesis: "NOT a = 1 AND b = 2" means (NOT a = 1)
  // AND b = 2. The recursion allows NOT to be repeated.
  std::unique_ptr<TFilterNode> Not() {
    if (Keyword("NOT")) {
      auto node = std::make_unique<TFilterNode>(nkNot);
      node->children.push_back(Not());
      return node;
    }
    return Comparison();
  }
  std::unique_ptr<TFilterNode> Comparison() {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '(') {
      ++pos_;
      // Parentheses enclose whole conditions, not single values, so "(A) = 1" is rejected at the
      // closing parenthesis.
      auto node = Or();
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ')')
        Fail(QStringLiteral("\")\" expected"));
      ++pos_;
      return node;
    }
    auto left = Operand();
    if (Keyword("IS")) {
      auto node = std::make_unique<TFilterNode>(nkIsNull);
      node->negate = Keyword("NOT");
      if (!Keyword("NULL"))
        Fail(QStringLiteral("NULL expected after IS"));
      node->children.push_back(std::move(left));
      return node;
    }
    // At this place NOT can only begin NOT LIKE; a NOT before the condition has already been taken
    // by Not.
    const bool negate = Keyword("NOT");
    if (Keyword("LIKE")) {
      auto node = Binary(nkLike, std::move(left), Operand());
      node->negate = negate;
      return node;
    }
    if (negate)
      Fail(QStringLiteral("LIKE expected after NOT"));
    SkipSpace();
    // Two-character operators come first, otherwise "<=" would match as "<" and leave "=" at the
    // start of the operand.
    for (const char *op : {"<>", "!=", "<=", ">=", "=", "<", ">"}) {
      const QString o = QString::fromLatin1(op);
      if (text_.mid(pos_, o.size()) == o) {
        pos_ += o.size();
        auto node = Binary(nkCompare, std::move(left), Operand());
        // Both spellings of "not equal" are stored as one, so Test needs to know only "<>".
        node->op = o == "!=" ? QStringLiteral("<>") : o;
        return node;
      }
    }
    Fail(QStringLiteral("a comparison expected"));
  }
  std::unique_ptr<TFilterNode> Operand() {
    SkipSpace();
    if (pos_ >= text_.size())
      Fail(QStringLiteral("a value expected at the end"));
    const QChar c = text_[pos_];
    auto node = std::make_unique<TFilterNode>(nkConstant);
    if (c == '\'' || c == '"' || c == '[') {
      const QChar close = c == '[' ? QChar(']') : c;
      QString value;
      for (++pos_;; ++pos_) {
        if (pos_ >= text_.size())
          Fail(QStringLiteral("unclosed %1").arg(c));
        if (text_[pos_] == close) {
          // A doubled quote stands for one quote, so 'it''s' gives it's. Field names in brackets
          // have no such escape and end at the first closing bracket.
          if (close != ']' && pos_ + 1 < text_.size() && text_[pos_ + 1] == close) {
            value += close;
            ++pos_;
            continue;
          }
          ++pos_;
          break;
        }
        value += text_[pos_];
      }
      if (c == '[') {
        node->kind = nkField;
        node->field = value;
      } else {
        node->constant = TValue::Text(value);
      }
      return node;
    }
    const qsizetype start = pos_;
    // A sign counts only as the first character: "-5" is one word, while "5-3" stops after the 5.
    while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == '_' || text_[pos_] == '.' ||
                                   ((text_[pos_] == '-' || text_[pos_] == '+') && pos_ == start)))
      ++pos_;
    const QString word = text_.mid(start, pos_ - start);
    if (word.isEmpty())
      Fail(QStringLiteral("unexpected \"%1\"").arg(c));
    bool isNumber = false, isWhole = false;
    const double number = word.toDouble(&isNumber);
    if (isNumber) {
      node->constant = TValue::Number(number);
      // "42" gets both a double and an exact integer, "4.2" only a double. Past 2^53 only the
      // integer keeps all the digits, as in 9007199254740993.
      if (const Int64 whole = word.toLongLong(&isWhole); isWhole)
        node->constant.whole = whole;
    } else if (word.compare("NULL", Qt::CaseInsensitive) == 0) {
      // An unquoted NULL becomes a null constant, so "A = NULL" matches no record, not even one
      // where A is null.
      node->constant = {};
    } else {
      node->kind = nkField;
      node->field = word;
    }
    return node;
  }

  const QString &text_;
  qsizetype pos_ = 0;
};

// Takes only leaves: whatever is not a constant is treated as a field name. A null field gives the
// default value, whose kind is vNull.
TValue Evaluate(const TFilterNode &node, const TDataSet &dataSet) {
  if (node.kind == nkConstant)
    return node.constant;
  TField *field = dataSet.FieldByName(node.field);
  if (field->IsNull())
    return {};
  switch (field->DataType()) {
  case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftAutoInc: case ftShortint: case ftByte:
  case ftLongWord: {
    const Int64 whole = field->AsLargeInt();
    // Carries the integer both ways: exactly for comparison with other integers, and as a double
    // for comparison with fractions.
    return {TValue::vNumber, double(whole), QString(), false, whole};
  }
  case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftExtended: case ftSingle:
    return TValue::Number(field->AsFloat());
  case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
    // The day number is marked as a date, so that Compare tries to read a text on the other side
    // as a date too.
    return TValue::Number(field->AsFloat(), true);
  case ftBoolean:
    return TValue::Number(field->AsBoolean() ? 1.0 : 0.0);
  default:
    return TValue::Text(field->AsString());
  }
}

// A text as a date: SQL's "yyyy-mm-dd hh:mm:ss" (either part alone), else in
// the data set's date and time formats.
bool TextAsDateTime(const QString &text, const TFormatSettings &settings, double &value) {
  TDateTime date = 0;
  // value is written only on success, and the caller must not use it otherwise.
  if (!ParseSqlDateTime(text, date) && !TryStrToDateTime(text.trimmed(), date, settings))
    return false;
  value = date;
  return true;
}

// A value as text: a number with the digits it was written with.
QString FilterValueText(const TValue &v) {
  // The exact integer comes before the double, which could change digits past 2^53. Callers rule
  // out null first.
  return v.kind == TValue::vText ? v.text : v.whole ? QString::number(*v.whole) : ShortestFloatText(v.number);
}

// Negative, zero or positive; nullopt when either side is null.
std::optional<int> Compare(const TValue &a, const TValue &b, const TFormatSettings &settings) {
  // The order of the tests matters: null first, then exact integers, doubles, dates against text,
  // and plain text last.
  if (a.kind == TValue::vNull || b.kind == TValue::vNull)
    return std::nullopt;
  // As doubles, 9007199254740993 and 9007199254740992 would count as equal.
  if (a.whole && b.whole)
    return *a.whole < *b.whole ? -1 : *a.whole > *b.whole ? 1 : 0;
  if (a.kind == TValue::vNumber && b.kind == TValue::vNumber)
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  // A date or time against text: the text is a date when it reads as one.
  if (double date = 0; (a.dateTime && b.kind == TValue::vText && TextAsDateTime(b.text, settings, date)) ||
                       (b.dateTime && a.kind == TValue::vText && TextAsDateTime(a.text, settings, date))) {
    // The sides keep their order whichever of them is the date, so the sign of the result stays
    // right. A text that does not read as a date falls through to the tests below.
    const double l = a.dateTime ? a.number : date, r = a.dateTime ? date : b.number;
    return l < r ? -1 : l > r ? 1 : 0;
  }
  const QString left = FilterValueText(a);
  const QString right = FilterValueText(b);
  if (a.kind != b.kind) {
    // A number against text compares as numbers when the text is one.
    bool ok = false;
    const double n = (a.kind == TValue::vText ? a.text : b.text).trimmed().toDouble(&ok);
    if (ok) {
      // As numbers '10' is greater than 9, whereas compared as text it would come first.
      const double l = a.kind == TValue::vText ? n : a.number, r = b.kind == TValue::vText ? n : b.number;
      return l < r ? -1 : l > r ? 1 : 0;
    }
  }
  // Case is ignored here, so "=" finds 'abc' equal to 'ABC', in line with LIKE.
  return left.compare(right, Qt::CaseInsensitive);
}

// Translates the pattern to a regular expression that must match the whole text: "1.5%" becomes
// \A1\.5.*\z, which accepts "1.50" but not "125". The wildcards have no escape, so they cannot be
// searched for literally.
bool Like(const QString &text, const QString &pattern) {
  QString expression = QStringLiteral("\\A");
  for (QChar c : pattern) {
    if (c == '%' || c == '*')
      expression += QStringLiteral(".*");
    else if (c == '_' || c == '?')
      expression += '.';
    else
      expression += QRegularExpression::escape(QString(c));
  }
  // \z matches only at the very end, where $ would also match before a final line break.
  expression += QStringLiteral("\\z");
  // Without the dot option "%" would stop at a line break, and memos of several lines would not
  // match.
  return QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption)
      .match(text)
      .hasMatch();
}

bool Test(const TFilterNode &node, const TDataSet &dataSet) {
  switch (node.kind) {
  // The right side is evaluated only when the left one has not settled the result; AND works the
  // same way.
  case nkOr: return Test(*node.children[0], dataSet) || Test(*node.children[1], dataSet);
  case nkAnd: return Test(*node.children[0], dataSet) && Test(*node.children[1], dataSet);
  // There are only two truth values: a comparison with null is false, so NOT in front of it is
  // true.
  case nkNot: return !Test(*node.children[0], dataSet);
  // Comparing with negate flips the result for IS NOT NULL; LIKE does the same for NOT LIKE.
  case nkIsNull: return (Evaluate(*node.children[0], dataSet).kind == TValue::vNull) != node.negate;
  case nkLike: {
    const TValue text = Evaluate(*node.children[0], dataSet), pattern = Evaluate(*node.children[1], dataSet);
    // Null fails both LIKE and NOT LIKE, so this returns before negate is applied. NOT in front of
    // the whole condition, by contrast, turns the result to true.
    if (text.kind == TValue::vNull || pattern.kind == TValue::vNull)
      return false;
    return Like(FilterValueText(text), FilterValueText(pattern)) != node.negate;
  }
  case nkCompare: {
    const std::optional<int> c =
        Compare(Evaluate(*node.children[0], dataSet), Evaluate(*node.children[1], dataSet), dataSet.FormatSettings());
    if (!c)
      return false;
    if (node.op == "=") return *c == 0;
    if (node.op == "<>") return *c != 0;
    if (node.op == "<") return *c < 0;
    if (node.op == ">") return *c > 0;
    if (node.op == "<=") return *c <= 0;
    // Only ">=" is left, as the parser stores no other operators.
    return *c >= 0;
  }
  default:
    // A bare field or constant is true when it is a non-zero number.
    const TValue v = Evaluate(node, dataSet);
    return v.kind == TValue::vNumber && v.number != 0;
  }
}

} // namespace

// The parser refers to the text without copying it, which holds because it lives only for this
// expression. Bad text throws here, so no object with a partial tree comes into being.
TFilterExpression::TFilterExpression(const QString &text) : root_(TParser(text).Parse()) {}
// Destruction and moves are defined here, where TFilterNode is complete, because deleting the tree
// needs its full definition.
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression &&) noexcept = default;
TFilterExpression &TFilterExpression::operator=(TFilterExpression &&) noexcept = default;

// Judges the record the data set currently stands on, so the caller moves it from record to
// record. An expression that has been moved from has no tree and must not be asked.
bool TFilterExpression::Accepts(const TDataSet &dataSet) const { return Test(*root_, dataSet); }
