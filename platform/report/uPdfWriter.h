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
// information. False with the reason in aError when a part cannot be written;
// aData is then empty.
bool WritePdf(const TPreparedPage& aPage, const TPdfOptions& aOptions, QByteArray& aData,
              QString* aError = nullptr);

// Readies the font's face for embedding, a few milliseconds per face, so that
// the first PDF of the process need not wait for it.
void PrepareFontForPdf(PangoFont* aFont);

}  // namespace report
