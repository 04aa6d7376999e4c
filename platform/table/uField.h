#pragma once
// One field (column) of a table cursor: its definition, its display
// properties and typed access to the value in the current record.
// Reading gives the value of the current record, or of the edit buffer while
// the cursor edits or inserts; a null value reads as "", 0, false or 0.0.
// Writing is allowed only while the cursor edits or inserts; everything the
// platform lets fail raises ETableError.

#include <QVariant>

#include "platform/rtl/uRtl.h"
#include "platform/table/uTableTypes.h"

namespace table {

class TClientDataSet;

class TField {
 public:
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TClientDataSet* DataSet() const { return fDataSet; }
  const TFieldDef& Def() const { return fDef; }
  QString FieldName() const { return fDef.Name; }
  TFieldType DataType() const { return fDef.DataType; }
  int Size() const { return fDef.Size; }
  // 1-based number of the definition, fixed for the table's life.
  int FieldNo() const { return fSlot + 1; }
  bool IsBlob() const { return fDef.DataType == ftMemo || fDef.DataType == ftBlob; }

  // Column position among the cursor's fields; setting moves the field.
  int Index() const;
  void SetIndex(int aIndex);

  // Display properties. DisplayName is the label, or the name when the label
  // is empty. Widths count characters.
  QString DisplayLabel() const { return fDisplayLabel; }
  void SetDisplayLabel(const QString& aLabel);
  QString DisplayName() const { return fDisplayLabel.isEmpty() ? fDef.Name : fDisplayLabel; }
  int DisplayWidth() const { return fDisplayWidth; }
  void SetDisplayWidth(int aWidth);
  // "#0.00" for numbers, date-time masks for dates; empty = the plain text.
  QString DisplayFormat() const { return fDisplayFormat; }
  void SetDisplayFormat(const QString& aFormat);
  // Booleans: "True;False" unless set.
  QString DisplayValues() const { return fTrueText + ";" + fFalseText; }
  void SetDisplayValues(const QString& aValues);
  bool Visible() const { return fVisible; }
  void SetVisible(bool aVisible);
  int Tag() const { return fTag; }
  void SetTag(int aTag) { fTag = aTag; }
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool aReadOnly) { fReadOnly = aReadOnly; }
  // Posting a record whose required field is null fails.
  bool Required() const { return fRequired; }
  void SetRequired(bool aRequired) { fRequired = aRequired; }

  // --- reading -------------------------------------------------------------
  bool IsNull() const;
  QString AsString() const;
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  double AsCurrency() const { return AsFloat(); }
  bool AsBoolean() const;
  rtl::TDateTime AsDateTime() const;
  QByteArray AsBytes() const;
  // Null, qlonglong, double, bool, QString or QByteArray.
  QVariant AsVariant() const;
  // The text a grid shows: formatted with DisplayFormat when set.
  QString DisplayText() const;
  const TValue& Value() const;

  // The same for a value of this field taken from any record.
  QString TextOf(const TValue& aValue) const;
  QString DisplayTextOf(const TValue& aValue) const;

  // --- writing -------------------------------------------------------------
  void SetAsString(const QString& aValue);
  void SetAsInteger(int aValue);
  void SetAsLargeInt(qint64 aValue);
  void SetAsFloat(double aValue);
  void SetAsCurrency(double aValue) { SetAsFloat(aValue); }
  void SetAsBoolean(bool aValue);
  void SetAsDateTime(rtl::TDateTime aValue);
  void SetAsBytes(const QByteArray& aValue);
  void SetAsVariant(const QVariant& aValue);
  void Clear();

 private:
  friend class TClientDataSet;
  TField(TClientDataSet* aDataSet, const TFieldDef& aDef, int aSlot);

  [[noreturn]] void RaiseAccess(const char* aTypeName) const;
  void Store(TValue aValue);
  static int DefaultWidth(const TFieldDef& aDef);

  TClientDataSet* fDataSet;
  TFieldDef fDef;
  int fSlot;  // position of the value in a record
  QString fDisplayLabel;
  int fDisplayWidth;
  QString fDisplayFormat;
  QString fTrueText = "True";
  QString fFalseText = "False";
  bool fVisible = true;
  int fTag = 0;
  bool fReadOnly;
  bool fRequired;
};

}  // namespace table
