#pragma once

#include "platform/report/Engine.h"

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Draws one laid-out page with `painter`, whose origin is the paper's
// top-left corner and whose device has `dotsPerMm` in both directions.
void renderPage(QPainter &painter, const Page &page, double dotsPerMm);

// Draws the pages onto a paged device (a PDF writer, a printer), one after
// another, after setting its page size from the paper and orientation; only
// the pages from `first` to `last` (from 0, inclusive) when given.
// Throws report::Error when the device cannot be painted on.
void render(Pages &pages, QPagedPaintDevice &device, int first = 0, int last = -1);
void render(const Document &document, QPagedPaintDevice &device);

// Writes the pages as a PDF file; throws report::Error on failure.
void writePdf(Pages &pages, const QString &path);
void writePdf(const Document &document, const QString &path);

// The report in the preview window (Preview.h), from which the user prints
// or saves it as PDF. Shows the first page at once.
void showPreview(Pages &pages, QWidget *parent = nullptr, const QString &title = {});
void showPreview(const Document &document, QWidget *parent = nullptr, const QString &title = {});

// The page setup's paper as a page layout without margins.
QPageLayout pageLayoutOf(const PageSetup &setup);

} // namespace report
