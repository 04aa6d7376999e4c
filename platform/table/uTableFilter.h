#pragma once
// Filter expressions in the suite's form, parsed by our own recursive-descent
// parser into a predicate over one record's values:
//   condition  := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | operand [ compare-op operand | [NOT] LIKE operand
//                                       | IS [NOT] NULL ]
//   operand    := field | [field name] | 'text' | number | -number | TRUE | FALSE
//               | NULL | UPPER(operand) | LOWER(operand) | ( condition ) | ( )
//   compare-op := = <> < > <= >=
// Key words and field names are read without regard to ASCII case. Texts are
// in single quotes with doubled quotes inside; numbers use "." and may carry
// an exponent. A quoted text compared with a field is read as that field's
// kind: "dd.mm.yyyy" for dates, '-1'/'0' or 'True'/'False' for Booleans,
// '12' or '0.0' for numbers. LIKE takes % for any run and _ for one
// character and compares exactly (UPPER on both sides ignores case). Texts
// compare as in indexes. Any comparison with a null value is false. An empty
// pair of brackets is a condition no record meets (the empty OR-list that
// the search-filter builders write for a word without terms).

#include <memory>
#include <vector>

#include "platform/table/uTableTypes.h"

namespace table {

struct TFilterNode;

class TFilterExpr {
 public:
  ~TFilterExpr();
  TFilterExpr(const TFilterExpr&) = delete;
  TFilterExpr& operator=(const TFilterExpr&) = delete;

  // Null with a message when the text does not parse or names an unknown
  // field. An empty or blank text gives an expression every record meets.
  static std::unique_ptr<TFilterExpr> Parse(const QString& aText, const QList<TFieldDef>& aFields,
                                            QString& aError);

  bool Matches(const std::vector<TValue>& aValues) const;

 private:
  TFilterExpr();
  std::unique_ptr<TFilterNode> fRoot;  // null: every record
};

// LIKE with % and _, comparing UTF-16 units exactly.
bool LikeMatch(const QString& aText, const QString& aPattern);

}  // namespace table
