#pragma once
// The PDF of a prepared page, written directly: texts as glyphs of embedded
// TrueType subsets with their Unicode text (found and copied by readers),
// lines and paths as vectors, the QR code as a 1-bit image mask, pictures as
// images. Texts are placed exactly as the layouts that measured them.

#include <pango/pango.h>

#include <QByteArray>
#include <QString>

#include "platform/report/uReport.h"

namespace report {

// One page of the prepared page's size, PDF 1.7, with the options' document
// information. A failure (kind Intern) when a part cannot be written; aData is
// then empty.
rtl::TFehler WritePdf(const TPreparedPage& aPage, const TPdfOptions& aOptions, QByteArray& aData);

// Readies the font's face for embedding, a few milliseconds per face, so that
// the first PDF of the process need not wait for it.
void PrepareFontForPdf(PangoFont* aFont);

}  // namespace report
