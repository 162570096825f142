#pragma once

#include "platform/report/Engine.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace report {

class PageView;

// A report's pages on screen, one at a time: only the page shown is laid out
// and drawn (LazyPages keeps a few around it), so the first page shows at
// once whatever the page count. Page Up / Page Down, Home / End (with Ctrl
// or without) and the tool bar move through the pages; the tool bar prints
// and saves the whole report as PDF, page after page.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(Pages &pages, const QString &title = {}, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    // From 0.
    int currentPage() const { return m_current; }
    void showPage(int index);

    // The page shown as drawn; null when none could be laid out.
    std::shared_ptr<const Page> shownPage() const;
    // The fault that kept the page shown from being laid out, or empty.
    QString fault() const;

    // Screen pixels to the paper's millimetre.
    double zoom() const;
    void fitWidth();
    void fitPage();
    void zoomBy(double factor);

    void printPages();
    // Asks for a file name (ui::Dialogs) and writes every page there.
    void savePdf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Pages &m_pages;
    QString m_title;
    int m_current = -1;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_countLabel = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    bool m_fitWidth = true;
};

} // namespace report
