#pragma once

#include "platform/report/Engine.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Draws one laid-out page with `painter`, whose origin is the paper's
// top-left corner and whose device has `dotsPerMm` in both directions.
void renderPage(QPainter &painter, const Page &page, double dotsPerMm);

// Draws every page onto a paged device (a PDF writer, a printer), after
// setting its page size from the document's paper and orientation.
// Throws report::Error when the device cannot be painted on.
void render(const Document &document, QPagedPaintDevice &device);

// Writes the document as a PDF file; throws report::Error on failure.
void writePdf(const Document &document, const QString &path);

// The report in Qt's print preview, from which the user prints.
void showPreview(const Document &document, QWidget *parent = nullptr, const QString &title = {});

} // namespace report
