#pragma once
// The report facility: a template of pages, bands and named objects (text,
// picture, line, QR code), laid out in report units of 1/96 inch. A template
// is loaded from our own JSON format; a one-record table can be bound under a
// data-set name, and text objects show its fields through placeholders of the
// form [Name."Field"]. Preparing resolves everything into one finished page
// that is then exported (PDF, PNG) or printed. Nothing here throws; a failure
// that has a cause worth telling comes back as rtl::TFehler.
//
// Template file (UTF-8 JSON):
//   {"Format": "LumoReport", "Version": 1, "Pages": [page, ...]}
//   page:   Name, PaperWidth, PaperHeight (mm), PaperSize, Left/Right/Top/
//           BottomMargin (mm), Bin, BinOtherPages, Bands: [band, ...]
//   band:   Name, Kind ("PageHeader", "MasterData", "PageFooter"), Top, Height,
//           Frame (sides "LTRB"), FrameStyle ("Solid", "Dot"), FrameWidth,
//           Objects: [object, ...], Columns: [column, ...]
//   column: Name, Top, Bottom, LinePitch (pt), MinSize (pt), Headings [names],
//           Blocks [[names], ...]
//   object: Name, Kind ("Text", "Picture", "Line", "QRCode", "Path"), Left,
//           Top, Width, Height, Visible; text: Text, Font {Name, Size (pt),
//           Bold}, HAlign ("Left", "Center", "Right"), WordWrap, Clipped,
//           CanGrow, Pushes [names], DisplayFormat {Kind ("None", "Blocks",
//           "Number"), BlockSize, Decimals, ThousandSeparator}; QR code: Text;
//           picture: File, Data (base64 PNG or BMP), Stretched, Center,
//           TransparentWhite; line: LineStyle, LineWidth; path: Path, Fill,
//           LineStyle, LineWidth, Color ("#RRGGBB", black when absent).
// Positions and sizes are report units; a missing key keeps its default, a
// key of the wrong type or out of range refuses the whole file.
//
// Growing: a text object with CanGrow that needs more lines than its height
// holds grows downwards. An object that grew or was moved pushes the objects
// it names in Pushes (in its band) down so that they stay clear of it: a gap
// of up to 1 mm between them is kept, a wider one is used up to 1 mm first;
// objects that overlapped in the template keep their overlap. A band other
// than the page footer grows with its lowest object, and the bands below it
// move down.
//
// Columns: the objects of a column's blocks flow from its Top down, line by
// line at LinePitch from baseline to baseline, whatever their template
// positions. Objects of one block that share a template Top stand side by
// side on one row; a text object takes as many lines as its text needs, any
// other object its own height; a hidden object or an empty text takes no room,
// and a block with nothing in it takes none either. One blank line stands
// between blocks. The first line's text box begins at Top. When the column
// would end below Bottom, its texts other than the Headings step down in size
// by half a point, the pitch with them, until they fit or reach MinSize; at
// MinSize the blank lines shrink to half a line. What still does not fit runs
// on below Bottom rather than being lost.
//
// Path data: the commands M x y (move), L x y (line), C x1 y1 x2 y2 x y (curve)
// and Z (close), absolute, in units from the object's top left, each command
// and number standing apart. A filled path is filled by the non-zero rule;
// otherwise it is stroked with the line style and width, with flat ends.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/rtl/uFehler.h"

class QImage;

namespace table {
class TClientDataSet;
}

namespace report {

// Report units per millimetre and per point.
constexpr double cUnitsPerMm = 96.0 / 25.4;
constexpr double cUnitsPerPt = 96.0 / 72.0;

enum TObjectKind { okText, okPicture, okLine, okQrCode, okPath };
enum TBandKind { bkPageHeader, bkMasterData, bkPageFooter };
enum THAlign { haLeft, haCenter, haRight };
enum TLineStyle { lsSolid, lsDot };

struct TReportFont {
  QString Name = "Arial";
  double Size = 10;  // points
  bool Bold = false;
};

// How a text object shows its resolved text. Blocks: the blanks removed, then a
// blank after every BlockSize characters ("CH44 3199 ..."). Number: a plain
// decimal number with Decimals places and the separator between thousands
// ("1 234 567.80"); a text that is no plain number, or whose extra places are
// not zeros, is shown as it stands rather than rounded.
enum TFormatKind { fmNone, fmBlocks, fmNumber };
struct TDisplayFormat {
  TFormatKind Kind = fmNone;
  int BlockSize = 4;
  int Decimals = 2;
  QString ThousandSeparator = " ";
};
QString FormatDisplay(const QString& aText, const TDisplayFormat& aFormat);

// One step of a path: 'M', 'L', 'C' or 'Z' with its points (x, y pairs).
struct TPathStep {
  char Command = 'M';
  std::vector<double> Points;
};
// False when the data is not of the path form above.
bool ParsePath(const QString& aData, std::vector<TPathStep>& aSteps);

// Which sides of a band carry a frame line.
enum TFrameSide { fsLeft = 1, fsTop = 2, fsRight = 4, fsBottom = 8 };

struct TReportObject {
  QString Name;
  TObjectKind Kind = okText;
  double Left = 0, Top = 0, Width = 0, Height = 0;  // relative to the band
  bool Visible = true;
  // Text and QR code: the text shown, with placeholders.
  QString Text;
  TReportFont Font;
  THAlign HAlign = haLeft;
  bool WordWrap = true;
  bool Clipped = true;
  bool CanGrow = false;
  QStringList Pushes;  // names of objects that move down when this one grows
  TDisplayFormat DisplayFormat;
  // Picture: a file (suite path, read at preparation) wins over the embedded
  // picture when it can be read.
  QString PictureFile;
  QByteArray PictureData;  // PNG or BMP bytes
  bool Stretched = false;  // scaled to the box; otherwise own size
  bool Center = false;     // own size, centred in the box
  bool TransparentWhite = false;
  // Line: from (Left, Top) to (Left + Width, Top + Height).
  TLineStyle LineStyle = lsSolid;
  double LineWidth = 1;
  // Path: its commands, filled or stroked, in its colour (0xRRGGBB).
  QString PathData;
  bool Fill = false;
  uint32_t Color = 0x000000;
};

// A column of a band: its objects flow (see Columns above). Positions are
// units relative to the band; sizes are points.
struct TReportColumn {
  QString Name;
  double Top = 0, Bottom = 0;
  double LinePitch = 0;
  double MinSize = 0;  // 0: the values keep their size
  QStringList Headings;
  std::vector<QStringList> Blocks;
};

struct TReportBand {
  QString Name;
  TBandKind Kind = bkMasterData;
  double Top = 0, Height = 0;  // inside the page margins
  int FrameSides = 0;          // TFrameSide bits
  TLineStyle FrameStyle = lsSolid;
  double FrameWidth = 1;
  std::vector<TReportObject> Objects;
  std::vector<TReportColumn> Columns;
};

struct TReportPage {
  QString Name;
  double PaperWidth = 210, PaperHeight = 297;  // millimetres
  int PaperSize = 9;
  double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;  // millimetres
  int Bin = -1;            // tray of the first page, -1 = none requested
  int BinOtherPages = -1;  // tray of the other pages
  std::vector<TReportBand> Bands;
};

// One drawn item of a prepared page, in units from the sheet's top left.
struct TPreparedItem {
  TObjectKind Kind = okText;
  QString Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  QString Text;  // placeholders resolved
  TReportFont Font;
  THAlign HAlign = haLeft;
  bool WordWrap = true;
  bool Clipped = true;
  double LinePitch = 0;  // units from baseline to baseline; 0: the font's own
  QByteArray PictureData;
  bool Stretched = false, Center = false, TransparentWhite = false;
  TLineStyle LineStyle = lsSolid;
  double LineWidth = 1;
  QString PathData;
  bool Fill = false;
  uint32_t Color = 0x000000;
};

struct TPreparedPage {
  double Width = 0, Height = 0;  // units
  int Bin = -1, BinOtherPages = -1;
  std::vector<TPreparedItem> Items;  // in drawing order
};

struct TPdfOptions {
  QString Title;
  QString Author;
  QString Subject;
  QString Creator = "Lumo report";
  QDateTime CreationDate;  // invalid: now
};

class TReport {
 public:
  TReport() = default;

  // --- template ----------------------------------------------------------------
  // A file that is missing, damaged or not of our format is not loaded; the
  // current layout then stays as it was, and the failure (kind Eingabe, or
  // Datei when the file cannot be read) says why.
  rtl::TFehler LoadFromFile(const QString& aSuitePath);
  rtl::TFehler LoadFromBytes(const QByteArray& aData);
  QByteArray SaveToBytes() const;
  rtl::TFehler SaveToFile(const QString& aSuitePath) const;
  void Clear();

  std::vector<TReportPage>& Pages() { return fPages; }
  const std::vector<TReportPage>& Pages() const { return fPages; }
  // Lookups by name, without regard to case; null when missing.
  TReportPage* FindPage(const QString& aName);
  TReportBand* FindBand(const QString& aName);
  TReportObject* FindObject(const QString& aName);

  // --- data ----------------------------------------------------------------------
  // Binds a table under a data-set name (null unbinds). The table is not owned.
  void SetDataSet(const QString& aName, table::TClientDataSet* aDataSet);

  // --- preparing and output ---------------------------------------------------------
  // Resolves the first page into a prepared page, replacing any earlier one.
  // False without a page (nothing loaded).
  bool PrepareReport();
  bool IsPrepared() const { return fIsPrepared; }
  const TPreparedPage& Prepared() const { return fPrepared; }
  void ClearPrepared();

  // The printer the report goes to (empty: the default printer).
  QString PrinterName() const { return fPrinterName; }
  void SetPrinterName(const QString& aName) { fPrinterName = aName; }

 private:
  QString ResolveText(const QString& aText) const;
  std::vector<TPreparedItem> PrepareBandItems(const TReportBand& aBand, double aLeft,
                                              double aTop) const;
  QByteArray PictureOf(const TReportObject& aObject) const;

  std::vector<TReportPage> fPages;
  // The last template file as read and as loaded: loading the same bytes again
  // takes the pages from here instead of parsing them anew.
  QByteArray fLoadedBytes;
  std::vector<TReportPage> fLoadedPages;
  std::map<QString, table::TClientDataSet*> fDataSets;  // upper-case names
  TPreparedPage fPrepared;
  bool fIsPrepared = false;
  QString fPrinterName;
};

// --- fonts --------------------------------------------------------------------------
// What a text item's text needs in its width: its lines and their height,
// gaps included, and where its first baseline lies below the item's top.
struct TTextExtent {
  int Lines = 0;
  double Height = 0;
  double Baseline = 0;
};
TTextExtent MeasureText(const TPreparedItem& aItem);
// The item's picture as straight (not premultiplied) 32-bit ARGB, white made
// transparent when the item asks; null when the data is no picture.
QImage PictureImage(const TPreparedItem& aItem);
// The family that the system's font configuration gives for a family name.
QString ResolvedFontFamily(const QString& aFamily, bool aBold);
// Matches the family's regular and bold faces at the bill's sizes once, as
// the layouts and the font check ask for them, and readies them for embedding
// in a PDF, so that the first bill finds them in the caches; for a moment the
// program only waits anyway.
void WarmUpFonts(const QString& aFamily = QStringLiteral("Arial"));
// No failure when every font of the page's texts resolves to itself or to one
// of its metric twins (Arial: Liberation Sans, Arimo), so that the text keeps
// the widths it was laid out for. Otherwise kind Eingabe, naming the family
// wanted and the one the system would give.
rtl::TFehler CheckFonts(const TPreparedPage& aPage);
// True for CheckFonts' refusal, also as the exports below hand it on.
bool IsFontFailure(const rtl::TFehler& aFehler);

// --- output of a prepared page -------------------------------------------------------
// PDF with embedded fonts and the given document information, header of
// version 1.7. The file is replaced in one step; on failure an existing file
// stays as it was. A page whose fonts fail CheckFonts is not written. The
// failure says why: the font check's, the PDF writer's or the file layer's
// (a full disk, a read-only folder).
rtl::TFehler ExportPdf(const TPreparedPage& aPage, const QString& aSuitePath,
                       const TPdfOptions& aOptions);
rtl::TFehler ExportPdfToBytes(const TPreparedPage& aPage, const TPdfOptions& aOptions,
                              QByteArray& aData);
// PNG at the given resolution (up to 600 dpi), white background.
bool ExportPng(const TPreparedPage& aPage, const QString& aSuitePath, double aDpi);
bool ExportPngToBytes(const TPreparedPage& aPage, double aDpi, QByteArray& aData);

// Opens a file with the system's viewer (xdg-open), without waiting; false
// when the file is missing or the viewer cannot be started.
bool OpenWithViewer(const QString& aSuitePath);

// The QR matrix of a text: error correction M, 8-bit mode; true modules are
// dark. Empty when the text cannot be encoded.
struct TQrMatrix {
  int Size = 0;
  std::vector<bool> Modules;  // row by row
  bool Dark(int aRow, int aCol) const {
    return Modules[size_t(aRow) * size_t(Size) + size_t(aCol)];
  }
};
TQrMatrix EncodeQr(const QByteArray& aData);

}  // namespace report
