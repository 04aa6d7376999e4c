/*
 * Compiles a filter text into a tree of conditions and tests one record's values against it.
 * TLexer first turns the whole text into tokens. TParser then descends through OR, AND, NOT,
 * predicates and operands. While it builds nodes, it resolves field names to slots in the field
 * list and gives literals the kind of the field they meet. Evaluate walks the finished TFilterNode
 * tree for each record. Every lexing or parsing error is thrown as TParseError and turned into a
 * message only in TFilterExpr::Parse.
 */
#include "platform/table/uTableFilter.h"

#include <charconv>
#include <limits>

#include "platform/rtl/uRtl.h"
#include "platform/table/uTableValue.h"

namespace table {

namespace {

// Brackets, NOT and functions nest at most this deep; deeper texts are
// refused rather than risking the stack.
constexpr int cMaxDepth = 100;

// tkName covers key words as well as bare field names; the parser decides which by its text. tkEnd
// always closes the token list.
enum TTokenKind { tkEnd, tkName, tkField, tkText, tkNumber, tkOpen, tkClose, tkMinus, tkCompare };

enum TCompareOp { coEqual, coNotEqual, coLess, coGreater, coLessEqual, coGreaterEqual };

// Op is only set for tkCompare tokens; Text stays empty for brackets, minus and comparisons.
struct TToken {
  TTokenKind Kind = tkEnd;
  QString Text;  // name, field, text literal or number as written
  TCompareOp Op = coEqual;
  int Pos = 0;  // 1-based
};

struct TParseError {
  QString Message;
};

// The message carries the 1-based position of the offending token, so an error at the start reads
// "position 1".
[[noreturn]] void Fail(const QString& aMessage, int aPos) {
  throw TParseError{QString("Filter: %1 at position %2").arg(aMessage).arg(aPos)};
}

bool IsNameStart(QChar c) { return c.isLetter() || c == '_'; }
bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == '_'; }
bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

class TLexer {
 public:
  explicit TLexer(const QString& aText) : fText(aText) {}

  // The whole text is lexed up front, and the list always ends with exactly one tkEnd. The parser
  // relies on that token to keep Peek and Take in range.
  std::vector<TToken> Tokens() {
    std::vector<TToken> tokens;
    for (;;) {
      TToken t = Next();
      tokens.push_back(t);
      if (t.Kind == tkEnd) return tokens;
    }
  }

 private:
  // Every character up to the space (control characters included) counts as blank, and the order
  // of checks decides ambiguous starts. A "." begins a number only before a digit, so ".5" is a
  // number while a lone "." reaches Compare and fails.
  TToken Next() {
    while (fPos < fText.size() && fText[fPos].unicode() <= ' ') ++fPos;
    TToken t;
    t.Pos = int(fPos) + 1;
    if (fPos >= fText.size()) return t;
    const QChar c = fText[fPos];
    if (c == '(') return Single(t, tkOpen);
    if (c == ')') return Single(t, tkClose);
    if (c == '-') return Single(t, tkMinus);
    if (c == '\'') return Quoted(t);
    if (c == '[') return Bracketed(t);
    if (IsDigit(c) || (c == '.' && fPos + 1 < fText.size() && IsDigit(fText[fPos + 1]))) {
      return Number(t);
    }
    if (IsNameStart(c)) {
      const qsizetype start = fPos;
      while (fPos < fText.size() && IsNamePart(fText[fPos])) ++fPos;
      t.Kind = tkName;
      t.Text = fText.mid(start, fPos - start);
      return t;
    }
    return Compare(t);
  }

  TToken Single(TToken& t, TTokenKind aKind) {
    ++fPos;
    t.Kind = aKind;
    return t;
  }

  // A doubled quote inside the text stands for one quote, so 'it''s' yields it's. A text with no
  // closing quote fails at the opening quote's position.
  TToken Quoted(TToken& t) {
    ++fPos;
    for (;;) {
      if (fPos >= fText.size()) Fail("unterminated text", t.Pos);
      if (fText[fPos] == '\'') {
        if (fPos + 1 < fText.size() && fText[fPos + 1] == '\'') {
          t.Text += '\'';
          fPos += 2;
          continue;
        }
        ++fPos;
        break;
      }
      t.Text += fText[fPos++];
    }
    t.Kind = tkText;
    return t;
  }

  // Everything up to the first "]" is taken verbatim, so bracketed names may hold spaces or
  // operator characters, but not "]" itself. A blank name is refused.
  TToken Bracketed(TToken& t) {
    const qsizetype close = fText.indexOf(']', fPos + 1);
    if (close < 0) Fail("unterminated field name", t.Pos);
    t.Text = fText.mid(fPos + 1, close - fPos - 1);
    fPos = close + 1;
    if (t.Text.trimmed().isEmpty()) Fail("empty field name", t.Pos);
    t.Kind = tkField;
    return t;
  }

  // An exponent is only taken when digits follow it. In "1e" the "e" stays unread and trips the
  // malformed-number check, as does "12abc". "1.2.3" lexes as "1.2" followed by ".3", which the
  // parser later rejects.
  TToken Number(TToken& t) {
    const qsizetype start = fPos;
    while (fPos < fText.size() && IsDigit(fText[fPos])) ++fPos;
    if (fPos < fText.size() && fText[fPos] == '.') {
      ++fPos;
      while (fPos < fText.size() && IsDigit(fText[fPos])) ++fPos;
    }
    if (fPos < fText.size() && (fText[fPos] == 'E' || fText[fPos] == 'e')) {
      qsizetype p = fPos + 1;
      if (p < fText.size() && (fText[p] == '+' || fText[p] == '-')) ++p;
      if (p < fText.size() && IsDigit(fText[p])) {
        fPos = p;
        while (fPos < fText.size() && IsDigit(fText[fPos])) ++fPos;
      }
    }
    if (fPos < fText.size() && IsNamePart(fText[fPos])) Fail("malformed number", t.Pos);
    t.Kind = tkNumber;
    t.Text = fText.mid(start, fPos - start);
    return t;
  }

  // Two-character operators are tested before their one-character prefixes, so "<=" is never read
  // as "<" followed by "=". Any other character, such as "!", fails here.
  TToken Compare(TToken& t) {
    const QChar c = fText[fPos];
    const QChar d = fPos + 1 < fText.size() ? fText[fPos + 1] : QChar();
    t.Kind = tkCompare;
    if (c == '=') {
      t.Op = coEqual;
    } else if (c == '<' && d == '>') {
      t.Op = coNotEqual;
    } else if (c == '<' && d == '=') {
      t.Op = coLessEqual;
    } else if (c == '>' && d == '=') {
      t.Op = coGreaterEqual;
    } else if (c == '<') {
      t.Op = coLess;
    } else if (c == '>') {
      t.Op = coGreater;
    } else {
      Fail(QString("unexpected character '%1'").arg(c), t.Pos);
    }
    fPos += (t.Op == coNotEqual || t.Op == coLessEqual || t.Op == coGreaterEqual) ? 2 : 1;
    return t;
  }

  // Only a reference is held, so the lexer must not outlive the text; TParser uses it as a
  // temporary and keeps just the token list.
  const QString& fText;
  qsizetype fPos = 0;
};

// What an operand compares as.
enum TDomain { dmNone, dmText, dmNumber, dmBool };

enum TCaseFn { cfNone, cfUpper, cfLower };

// Slot indexes the field list given to the parser. Const is only read when Slot is -1.
struct TOperand {
  int Slot = -1;  // a field, or -1 for a constant
  TDomain Domain = dmNone;
  TCaseFn CaseFn = cfNone;
  TValue Const;
  // Literals adapt to the other side; these keep what was written.
  bool IsTextLiteral = false;
  bool IsNumberLiteral = false;
  bool IsNullLiteral = false;
  QString Literal;
  int Pos = 0;
};

enum TNodeKind { nkConst, nkAnd, nkOr, nkNot, nkCompare, nkLike, nkIsNull, nkBoolField };

QString ApplyCase(TCaseFn aFn, const QString& aText) {
  if (aFn == cfUpper) return rtl::UpperCase(aText);
  if (aFn == cfLower) return rtl::LowerCase(aText);
  return aText;
}

}  // namespace

// And/Or nodes hold one or more Children and Not holds exactly one. Compare and Like use Left and
// Right, while IsNull and BoolField use Left only.
struct TFilterNode {
  TNodeKind Kind = nkConst;
  bool Const = false;
  bool Negate = false;  // NOT LIKE, IS NOT NULL
  TCompareOp Op = coEqual;
  std::vector<std::unique_ptr<TFilterNode>> Children;
  TOperand Left;
  TOperand Right;
};

namespace {

std::unique_ptr<TFilterNode> ConstNode(bool aValue) {
  auto node = std::make_unique<TFilterNode>();
  node->Kind = nkConst;
  node->Const = aValue;
  return node;
}

// A parsed piece: a condition, or an operand still waiting to be compared.
struct TItem {
  // Exactly one half is used: Cond when it is non-null, otherwise Operand. This lets a bracketed
  // operand such as "(Name)" travel up the grammar and still be compared afterwards.
  std::unique_ptr<TFilterNode> Cond;
  TOperand Operand;
};

// c is the sign of CompareValues(left, right); for example, c < 0 makes coLess hold.
bool OpHolds(TCompareOp aOp, int c) {
  switch (aOp) {
    case coEqual:
      return c == 0;
    case coNotEqual:
      return c != 0;
    case coLess:
      return c < 0;
    case coGreater:
      return c > 0;
    case coLessEqual:
      return c <= 0;
    case coGreaterEqual:
      return c >= 0;
  }
  return false;
}

// aTemp is storage owned by the caller, so the returned reference stays valid after a case change.
// Constants were already case-converted while parsing, so only field values are converted here;
// non-text values ignore UPPER/LOWER.
const TValue& OperandValue(const TOperand& aOperand, const std::vector<TValue>& aValues,
                           TValue& aTemp) {
  if (aOperand.Slot < 0) return aOperand.Const;
  const TValue& value = aValues[size_t(aOperand.Slot)];
  if (aOperand.CaseFn == cfNone) return value;
  if (const QString* s = std::get_if<QString>(&value)) {
    aTemp = ApplyCase(aOperand.CaseFn, *s);
    return aTemp;
  }
  return value;
}

// AND and OR stop at the first deciding child. Because any comparison involving null yields false,
// "NOT (X = 1)" is true for a record whose X is null.
bool Evaluate(const TFilterNode& aNode, const std::vector<TValue>& aValues) {
  switch (aNode.Kind) {
    case nkConst:
      return aNode.Const;
    case nkAnd:
      for (const auto& child : aNode.Children) {
        if (!Evaluate(*child, aValues)) return false;
      }
      return true;
    case nkOr:
      for (const auto& child : aNode.Children) {
        if (Evaluate(*child, aValues)) return true;
      }
      return false;
    case nkNot:
      return !Evaluate(*aNode.Children.front(), aValues);
    case nkBoolField: {
      // A null or non-Boolean value counts as false.
      const TValue& v = aValues[size_t(aNode.Left.Slot)];
      const bool* b = std::get_if<bool>(&v);
      return b && *b;
    }
    case nkIsNull: {
      TValue temp;
      const bool isNull = IsNullValue(OperandValue(aNode.Left, aValues, temp));
      return isNull != aNode.Negate;
    }
    case nkCompare:
    case nkLike: {
      TValue tempL;
      TValue tempR;
      const TValue& l = OperandValue(aNode.Left, aValues, tempL);
      const TValue& r = OperandValue(aNode.Right, aValues, tempR);
      if (IsNullValue(l) || IsNullValue(r)) return false;
      if (aNode.Kind == nkCompare) return OpHolds(aNode.Op, CompareValues(l, r, false));
      const QString* text = std::get_if<QString>(&l);
      const QString* pattern = std::get_if<QString>(&r);
      // LIKE is false unless both sides actually hold texts at run time.
      if (!text || !pattern) return false;
      return LikeMatch(*text, *pattern) != aNode.Negate;
    }
  }
  return false;
}

// Each grammar level has one method, and fAt is the cursor into fTokens. fDepth counts open NOTs,
// brackets and UPPER/LOWER calls and is capped by Enter.
class TParser {
 public:
  TParser(const QString& aText, const QList<TFieldDef>& aFields)
      : fTokens(TLexer(aText).Tokens()), fFields(aFields) {}

  // The whole text must be consumed. In "A = 1 B", for example, the stray B fails here instead of
  // being ignored.
  std::unique_ptr<TFilterNode> Run() {
    TItem item = ParseOr();
    if (Peek().Kind != tkEnd) Fail(QString("unexpected %1").arg(Describe(Peek())), Peek().Pos);
    return ToCondition(std::move(item), fTokens.front().Pos);
  }

 private:
  const TToken& Peek() const { return fTokens[fAt]; }
  // The cursor never moves past the final tkEnd, so repeated Take at the end keeps returning it.
  const TToken& Take() { return fTokens[fAt < fTokens.size() - 1 ? fAt++ : fAt]; }

  bool PeekWord(const char* aWord) const {
    return Peek().Kind == tkName &&
           Peek().Text.compare(QLatin1String(aWord), Qt::CaseInsensitive) == 0;
  }
  // Lookahead beyond the end is clamped to tkEnd, so it simply never matches a word.
  bool PeekWordAt(size_t aOffset, const char* aWord) const {
    const size_t at = qMin(fAt + aOffset, fTokens.size() - 1);
    return fTokens[at].Kind == tkName &&
           fTokens[at].Text.compare(QLatin1String(aWord), Qt::CaseInsensitive) == 0;
  }

  static QString Describe(const TToken& t) {
    switch (t.Kind) {
      case tkEnd:
        return "end of text";
      case tkText:
        return QString("text '%1'").arg(t.Text);
      case tkOpen:
        return "'('";
      case tkClose:
        return "')'";
      case tkMinus:
        return "'-'";
      case tkCompare:
        return "comparison";
      default:
        return QString("'%1'").arg(t.Text);
    }
  }

  void Enter(int aPos) {
    if (++fDepth > cMaxDepth) Fail("expression nested too deeply", aPos);
  }
  void Leave() { --fDepth; }

  void Expect(TTokenKind aKind, const char* aWhat) {
    if (Peek().Kind != aKind)
      Fail(QString("%1 expected, found %2").arg(aWhat, Describe(Peek())), Peek().Pos);
    Take();
  }

  // Only a Boolean field without a case function, or a TRUE/FALSE constant, can stand alone as a
  // condition. A bare text field or a number such as "12" fails with "condition expected".
  std::unique_ptr<TFilterNode> ToCondition(TItem aItem, int aPos) {
    if (aItem.Cond) return std::move(aItem.Cond);
    const TOperand& op = aItem.Operand;
    if (op.Slot >= 0 && op.Domain == dmBool && op.CaseFn == cfNone) {
      auto node = std::make_unique<TFilterNode>();
      node->Kind = nkBoolField;
      node->Left = op;
      return node;
    }
    if (op.Slot < 0 && op.Domain == dmBool && !op.IsTextLiteral) {
      return ConstNode(std::get<bool>(op.Const));
    }
    Fail("condition expected", op.Pos ? op.Pos : aPos);
  }

  // Wraps the first term as the first child; the callers append the remaining terms.
  TItem Junction(TNodeKind aKind, TItem aFirst, int aPos) {
    auto node = std::make_unique<TFilterNode>();
    node->Kind = aKind;
    node->Children.push_back(ToCondition(std::move(aFirst), aPos));
    return TItem{std::move(node), {}};
  }

  // A single term is passed through unchanged, keeping a bracketed operand usable by the caller.
  // Each further term records its own start position for errors.
  TItem ParseOr() {
    const int pos = Peek().Pos;
    TItem first = ParseAnd();
    if (!PeekWord("OR")) return first;
    TItem result = Junction(nkOr, std::move(first), pos);
    while (PeekWord("OR")) {
      Take();
      const int at = Peek().Pos;
      result.Cond->Children.push_back(ToCondition(ParseAnd(), at));
    }
    return result;
  }

  TItem ParseAnd() {
    const int pos = Peek().Pos;
    TItem first = ParseNot();
    if (!PeekWord("AND")) return first;
    TItem result = Junction(nkAnd, std::move(first), pos);
    while (PeekWord("AND")) {
      Take();
      const int at = Peek().Pos;
      result.Cond->Children.push_back(ToCondition(ParseNot(), at));
    }
    return result;
  }

  // NOT is right-recursive, so "NOT NOT X" nests two nodes; each level counts against cMaxDepth.
  TItem ParseNot() {
    if (!PeekWord("NOT")) return ParsePredicate();
    const int pos = Take().Pos;
    Enter(pos);
    auto node = std::make_unique<TFilterNode>();
    node->Kind = nkNot;
    const int at = Peek().Pos;
    node->Children.push_back(ToCondition(ParseNot(), at));
    Leave();
    return TItem{std::move(node), {}};
  }

  // At most one comparison is taken. In "A = B = C" the second "=" is left unread and Run rejects
  // it. "NOT LIKE" needs two words of lookahead to be told apart from other uses of NOT.
  TItem ParsePredicate() {
    TItem left = ParsePrimary();
    if (Peek().Kind == tkCompare) {
      const TToken op = Take();
      TItem right = ParsePrimary();
      return TItem{BuildCompare(std::move(left), op.Op, std::move(right), op.Pos), {}};
    }
    if (PeekWord("LIKE") || (PeekWord("NOT") && PeekWordAt(1, "LIKE"))) {
      const bool negate = PeekWord("NOT");
      if (negate) Take();
      const int pos = Take().Pos;
      TItem right = ParsePrimary();
      return TItem{BuildLike(std::move(left), std::move(right), negate, pos), {}};
    }
    if (PeekWord("IS")) {
      const int pos = Take().Pos;
      bool negate = false;
      if (PeekWord("NOT")) {
        Take();
        negate = true;
      }
      if (!PeekWord("NULL")) Fail("NULL expected", Peek().Pos);
      Take();
      return TItem{BuildIsNull(std::move(left), negate, pos), {}};
    }
    return left;
  }

  // "()" becomes a condition that is always false without touching the depth count.
  TItem ParsePrimary() {
    const TToken& t = Peek();
    const int pos = t.Pos;
    switch (t.Kind) {
      case tkOpen: {
        Take();
        if (Peek().Kind == tkClose) {
          Take();
          return TItem{ConstNode(false), {}};
        }
        Enter(pos);
        TItem inner = ParseOr();
        Expect(tkClose, "')'");
        Leave();
        return inner;
      }
      case tkText: {
        TOperand op;
        op.IsTextLiteral = true;
        op.Literal = Take().Text;
        op.Domain = dmText;
        op.Const = op.Literal;
        op.Pos = pos;
        return TItem{nullptr, op};
      }
      case tkNumber:
        return TItem{nullptr, NumberOperand(Take().Text, false, pos)};
      case tkMinus: {
        Take();
        if (Peek().Kind != tkNumber) Fail("number expected after '-'", Peek().Pos);
        return TItem{nullptr, NumberOperand(Take().Text, true, pos)};
      }
      case tkField:
        return TItem{nullptr, FieldOperand(Take().Text, pos)};
      case tkName:
        return NameOperand();
      default:
        Fail(QString("unexpected %1").arg(Describe(t)), pos);
    }
  }

  // Key words match in any case. UPPER and LOWER act as functions only when "(" follows; otherwise
  // they are looked up as field names. A literal inside them is folded right away, so UPPER('ab')
  // becomes the constant 'AB'.
  TItem NameOperand() {
    const TToken t = Take();
    const QString word = t.Text.toUpper();
    TOperand op;
    op.Pos = t.Pos;
    if (word == "TRUE" || word == "FALSE") {
      op.Domain = dmBool;
      op.Const = (word == "TRUE");
      return TItem{nullptr, op};
    }
    if (word == "NULL") {
      op.IsNullLiteral = true;
      return TItem{nullptr, op};
    }
    if ((word == "UPPER" || word == "LOWER") && Peek().Kind == tkOpen) {
      Take();
      Enter(t.Pos);
      TItem inner = ParseOr();
      Expect(tkClose, "')'");
      Leave();
      if (inner.Cond || inner.Operand.Domain != dmText) {
        Fail(QString("%1 needs a text").arg(word), t.Pos);
      }
      op = inner.Operand;
      op.CaseFn = word == "UPPER" ? cfUpper : cfLower;
      if (op.Slot < 0) {
        op.Literal = ApplyCase(op.CaseFn, op.Literal);
        op.Const = op.Literal;
      }
      return TItem{nullptr, op};
    }
    // These words cannot serve as bare field names, but the same names in brackets are still
    // accepted.
    if (word == "AND" || word == "OR" || word == "NOT" || word == "LIKE" || word == "IS") {
      Fail(QString("unexpected '%1'").arg(t.Text), t.Pos);
    }
    return TItem{nullptr, FieldOperand(t.Text, t.Pos)};
  }

  // The first field whose name matches the trimmed text wins. Date and time fields compare as
  // numbers, and kinds outside text, Boolean, number and date are refused.
  TOperand FieldOperand(const QString& aName, int aPos) {
    TOperand op;
    op.Pos = aPos;
    for (int i = 0; i < fFields.size(); ++i) {
      if (SameFieldName(fFields[i].Name, aName.trimmed())) {
        op.Slot = i;
        break;
      }
    }
    if (op.Slot < 0) Fail(QString("field '%1' not found").arg(aName), aPos);
    const TFieldType type = fFields[op.Slot].DataType;
    if (IsTextType(type)) {
      op.Domain = dmText;
    } else if (type == ftBoolean) {
      op.Domain = dmBool;
    } else if (IsWholeType(type) || IsRealType(type) || IsDateTimeType(type)) {
      op.Domain = dmNumber;
    } else {
      Fail(QString("field '%1' cannot be filtered").arg(aName), aPos);
    }
    return op;
  }

  // An integer is tried first over the whole literal, so "12" becomes qint64 12. "1.5" and
  // "99999999999999999999" fall through to double. Out of range, "1e999" becomes infinity and
  // "1e-999" becomes 0.
  static TOperand NumberOperand(const QString& aText, bool aNegative, int aPos) {
    TOperand op;
    op.IsNumberLiteral = true;
    op.Domain = dmNumber;
    op.Literal = aNegative ? "-" + aText : aText;
    op.Pos = aPos;
    const QByteArray ascii = op.Literal.toLatin1();
    const char* first = ascii.constData();
    const char* last = first + ascii.size();
    qint64 whole = 0;
    auto wr = std::from_chars(first, last, whole);
    if (wr.ec == std::errc() && wr.ptr == last) {
      op.Const = whole;
      return op;
    }
    double real = 0;
    auto rr = std::from_chars(first, last, real);
    if (rr.ptr != last || (rr.ec != std::errc() && rr.ec != std::errc::result_out_of_range)) {
      Fail(QString("malformed number '%1'").arg(op.Literal), aPos);
    }
    if (rr.ec == std::errc::result_out_of_range) {
      // Too large reads as infinite, too small as zero.
      real = ascii.toUpper().contains("E-") ? 0.0 : std::numeric_limits<double>::infinity();
      if (aNegative) real = -real;
    }
    op.Const = real;
    return op;
  }

  // Gives a literal the kind of the field it meets.
  void Adapt(TOperand& aLiteral, const TOperand& aTyped) {
    const int pos = aLiteral.Pos;
    switch (aTyped.Domain) {
      case dmText:
        if (aLiteral.IsNumberLiteral)
          aLiteral.Const = aLiteral.Literal;
        else if (aLiteral.Domain != dmText)
          Fail("type mismatch", pos);
        break;
      case dmNumber: {
        if (aLiteral.IsNumberLiteral) break;
        if (!aLiteral.IsTextLiteral || aTyped.Slot < 0) Fail("type mismatch", pos);
        TFieldDef def = fFields[aTyped.Slot];
        if (IsWholeType(def.DataType) || IsRealType(def.DataType)) {
          // Numbers in quotes are always written with ".".
          def.DataType = IsWholeType(def.DataType) ? ftLargeint : ftFloat;
        }
        QString error;
        TValue value;
        // An empty text is refused outright rather than passed to ValueFromText.
        if (aLiteral.Literal.isEmpty() || !ValueFromText(def, aLiteral.Literal, value, error)) {
          Fail(QString("'%1' is not a valid value for field '%2'").arg(aLiteral.Literal, def.Name),
               pos);
        }
        aLiteral.Const = value;
        break;
      }
      case dmBool: {
        bool b = false;
        if (aLiteral.IsNumberLiteral) {
          // Any nonzero number reads as true, so -1 and 2 both match a true Boolean field.
          b = ValueAsDouble(aLiteral.Const) != 0;
        } else if (aLiteral.IsTextLiteral) {
          if (!ParseBooleanText(aLiteral.Literal, b)) {
            Fail(QString("'%1' is not a valid Boolean value").arg(aLiteral.Literal), pos);
          }
        } else if (aLiteral.Domain == dmBool) {
          b = std::get<bool>(aLiteral.Const);
        } else {
          Fail("type mismatch", pos);
        }
        aLiteral.Const = b;
        break;
      }
      case dmNone:
        Fail("type mismatch", pos);
    }
    aLiteral.Domain = aTyped.Domain;
  }

  TOperand OperandOf(TItem aItem, int aPos) {
    if (aItem.Cond) Fail("a condition cannot be compared", aPos);
    return aItem.Operand;
  }

  static bool IsLiteral(const TOperand& op) {
    return op.Slot < 0 && (op.IsTextLiteral || op.IsNumberLiteral);
  }

  // A NULL on either side turns "=" or "<>" into an IS [NOT] NULL test, and NULL = NULL folds to
  // true. If only one side is a literal, it adopts the other side's kind. Two literals of
  // different kinds fall back to comparing their written texts, so 12 = '012' is false.
  std::unique_ptr<TFilterNode> BuildCompare(TItem aLeft, TCompareOp aOp, TItem aRight, int aPos) {
    TOperand l = OperandOf(std::move(aLeft), aPos);
    TOperand r = OperandOf(std::move(aRight), aPos);
    if (l.IsNullLiteral || r.IsNullLiteral) {
      // "x = NULL" and "x <> NULL" read as IS [NOT] NULL.
      if (aOp != coEqual && aOp != coNotEqual) Fail("NULL can only be compared with = or <>", aPos);
      auto node = std::make_unique<TFilterNode>();
      node->Kind = nkIsNull;
      node->Negate = aOp == coNotEqual;
      node->Left = l.IsNullLiteral ? r : l;
      if (node->Left.IsNullLiteral) return ConstNode(!node->Negate);
      return node;
    }
    if (IsLiteral(l) && !IsLiteral(r))
      Adapt(l, r);
    else if (IsLiteral(r) && !IsLiteral(l))
      Adapt(r, l);
    else if (IsLiteral(l) && IsLiteral(r) && l.Domain != r.Domain) {
      // Two literals of different kinds compare as texts.
      l.Const = l.Literal;
      r.Const = r.Literal;
      l.Domain = r.Domain = dmText;
    }
    // Non-literal operands are never converted, so a number field compared with a text field fails
    // here.
    if (l.Domain != r.Domain) Fail("type mismatch", aPos);
    auto node = std::make_unique<TFilterNode>();
    node->Kind = nkCompare;
    node->Op = aOp;
    node->Left = l;
    node->Right = r;
    return node;
  }

  // Both sides must be texts; UPPER or LOWER applied to fields still qualifies.
  std::unique_ptr<TFilterNode> BuildLike(TItem aLeft, TItem aRight, bool aNegate, int aPos) {
    TOperand l = OperandOf(std::move(aLeft), aPos);
    TOperand r = OperandOf(std::move(aRight), aPos);
    if (l.Domain != dmText || r.Domain != dmText) Fail("LIKE needs texts", aPos);
    auto node = std::make_unique<TFilterNode>();
    node->Kind = nkLike;
    node->Negate = aNegate;
    node->Left = l;
    node->Right = r;
    return node;
  }

  std::unique_ptr<TFilterNode> BuildIsNull(TItem aLeft, bool aNegate, int aPos) {
    TOperand l = OperandOf(std::move(aLeft), aPos);
    // A constant operand folds at once: NULL IS NULL gives true, and 'a' IS NULL gives false.
    if (l.Slot < 0) return ConstNode(l.IsNullLiteral != aNegate);
    auto node = std::make_unique<TFilterNode>();
    node->Kind = nkIsNull;
    node->Negate = aNegate;
    node->Left = l;
    return node;
  }

  std::vector<TToken> fTokens;
  const QList<TFieldDef>& fFields;
  size_t fAt = 0;
  int fDepth = 0;
};

}  // namespace

TFilterExpr::TFilterExpr() = default;
TFilterExpr::~TFilterExpr() = default;

// The lexer runs inside the TParser constructor, within the try block, so lexing errors also end
// up in aError. A blank text returns an expression with a null root.
std::unique_ptr<TFilterExpr> TFilterExpr::Parse(const QString& aText,
                                                const QList<TFieldDef>& aFields, QString& aError) {
  std::unique_ptr<TFilterExpr> expr(new TFilterExpr());
  if (rtl::Trim(aText).isEmpty()) return expr;
  try {
    TParser parser(aText, aFields);
    expr->fRoot = parser.Run();
  } catch (const TParseError& e) {
    aError = e.Message;
    return nullptr;
  }
  return expr;
}

// aValues is indexed by the positions of the aFields list that was given to Parse.
bool TFilterExpr::Matches(const std::vector<TValue>& aValues) const {
  return !fRoot || Evaluate(*fRoot, aValues);
}

// After each "%", the match retries with the star absorbing one more character. Trace "abc"
// against "a%c": "a" matches; "%" records starT=1; "c" fails against "b"; the retry moves t to 2;
// "c" matches "c", so the result is true.
bool LikeMatch(const QString& aText, const QString& aPattern) {
  qsizetype t = 0;
  qsizetype p = 0;
  qsizetype starP = -1;
  qsizetype starT = 0;
  while (t < aText.size()) {
    if (p < aPattern.size() && aPattern[p] == '%') {
      starP = p++;
      starT = t;
    } else if (p < aPattern.size() && (aPattern[p] == '_' || aPattern[p] == aText[t])) {
      ++t;
      ++p;
    } else if (starP >= 0) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < aPattern.size() && aPattern[p] == '%') ++p;
  // Trailing "%" may match nothing, so "ab" matches "ab%%" and empty text matches "%".
  return p == aPattern.size();
}

}  // namespace table
