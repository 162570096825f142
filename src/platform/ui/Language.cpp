/*
 * Puts Qt's own dialogs and menus into Indonesian and makes Indonesian the default locale. A
 * translator built in code holds a hash from context and source text to the Indonesian text,
 * filled once in its constructor and only read afterwards. applyLanguage() sets the locale and
 * installs that translator on the application; from then on Qt asks it for each text it looks up.
 * Call it before windows are built, since a text already fetched changes only if its widget
 * handles the language change event.
 */
#include "platform/ui/Language.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// Qt's texts by context and source text; what is not here stays as Qt has it.
class QtTexts : public QTranslator {
public:
    explicit QtTexts(QObject *parent) : QTranslator(parent)
    {
        // The source must match Qt's string to the letter, with its ampersand, case, dots and line
        // breaks, or the entry is never found. Adding the same context and source again replaces
        // the earlier text.
        const auto add = [this](const char *context, const char *source, const char *text) {
            m_texts.insert(key(context, source), QString::fromUtf8(text));
        };
        // The standard buttons of message boxes and button boxes.
        for (const char *context : {"QPlatformTheme", "QDialogButtonBox", "QMessageBox"}) {
            // The forms with and without an ampersand are separate keys, so a button needs an
            // entry for each form Qt may ask for.
            add(context, "OK", "OK");
            add(context, "&OK", "&OK");
            add(context, "Save", "Simpan");
            add(context, "&Save", "&Simpan");
            add(context, "Save All", "Simpan Semua");
            add(context, "Open", "Buka");
            add(context, "&Yes", "&Ya");
            add(context, "Yes to &All", "Ya untuk &Semua");
            add(context, "&No", "&Tidak");
            add(context, "N&o to All", "T&idak untuk Semua");
            add(context, "Abort", "Batalkan");
            add(context, "Retry", "Coba Lagi");
            add(context, "Ignore", "Abaikan");
            add(context, "Close", "Tutup");
            add(context, "&Close", "&Tutup");
            add(context, "Cancel", "Batal");
            add(context, "&Cancel", "&Batal");
            add(context, "Discard", "Buang");
            add(context, "Don't Save", "Jangan Simpan");
            add(context, "Help", "Bantuan");
            add(context, "Apply", "Terapkan");
            add(context, "Reset", "Atur Ulang");
            add(context, "Restore Defaults", "Kembalikan Bawaan");
            add(context, "Show Details...", "Tampilkan Rincian...");
            add(context, "Hide Details...", "Sembunyikan Rincian...");
        }
        // The print preview's tool bar.
        add("QPrintPreviewDialog", "Print Preview", "Pratinjau Cetak");
        add("QPrintPreviewDialog", "Next page", "Halaman berikutnya");
        add("QPrintPreviewDialog", "Previous page", "Halaman sebelumnya");
        add("QPrintPreviewDialog", "First page", "Halaman pertama");
        add("QPrintPreviewDialog", "Last page", "Halaman terakhir");
        add("QPrintPreviewDialog", "Fit width", "Selebar jendela");
        add("QPrintPreviewDialog", "Fit page", "Satu halaman penuh");
        add("QPrintPreviewDialog", "Zoom in", "Perbesar");
        add("QPrintPreviewDialog", "Zoom out", "Perkecil");
        add("QPrintPreviewDialog", "Portrait", "Tegak");
        add("QPrintPreviewDialog", "Landscape", "Mendatar");
        add("QPrintPreviewDialog", "Show single page", "Satu halaman");
        add("QPrintPreviewDialog", "Show facing pages", "Dua halaman berhadapan");
        add("QPrintPreviewDialog", "Show overview of all pages", "Semua halaman");
        add("QPrintPreviewDialog", "Print", "Cetak");
        add("QPrintPreviewDialog", "Page setup", "Atur halaman");
        // Differs from the entry above only in case; the lookup is case sensitive, so each needs
        // its own.
        add("QPrintPreviewDialog", "Page Setup", "Atur Halaman");
        add("QPrintPreviewDialog", "Close", "Tutup");
        add("QPrintPreviewDialog", "Export to PDF", "Simpan sebagai PDF");
        // The file dialog: its buttons, its lists' titles and its menu.
        add("QFileDialog", "Back", "Kembali");
        add("QFileDialog", "Forward", "Maju");
        add("QFileDialog", "Parent Directory", "Folder di Atasnya");
        add("QFileDialog", "Create New Folder", "Buat Folder Baru");
        add("QFileDialog", "List View", "Tampilan Daftar");
        add("QFileDialog", "Detail View", "Tampilan Rinci");
        add("QFileDialog", "&Rename", "&Ganti Nama");
        add("QFileDialog", "&Delete", "&Hapus");
        add("QFileDialog", "Show &hidden files", "Tampilkan file &tersembunyi");
        add("QFileDialog", "&New Folder", "Folder &Baru");
        add("QFileDialog", "New Folder", "Folder Baru");
        add("QFileDialog", "All Files (*)", "Semua File (*)");
        add("QFileDialog", "Open", "Buka");
        add("QFileDialog", "Save As", "Simpan Sebagai");
        add("QFileDialog", "Recent Places", "Tempat Terakhir");
        add("QFileDialog", "Sidebar", "Panel Samping");
        add("QFileDialog", "Files of type:", "Jenis file:");
        add("QFileDialog", "Look in:", "Lihat di:");
        add("QFileDialog", "File &name:", "&Nama file:");
        add("QFileDialog", "&Open", "&Buka");
        add("QFileDialog", "&Save", "&Simpan");
        add("QFileDialog", "&Choose", "&Pilih");
        add("QFileDialog", "Directory:", "Folder:");
        // Qt puts the file name in place of %1 after the lookup, so the translation has to keep
        // that marker.
        add("QFileDialog", "%1 already exists.\nDo you want to replace it?",
            "%1 sudah ada.\nGanti dengan yang baru?");
        add("QFileDialog", "Are you sure you want to delete '%1'?", "Yakin hapus '%1'?");
        for (const char *context : {"QFileSystemModel", "QFileDialog"}) {
            add(context, "Name", "Nama");
            add(context, "Size", "Ukuran");
            add(context, "Type", "Jenis");
            add(context, "Kind", "Jenis");
            add(context, "Date Modified", "Tanggal Diubah");
            add(context, "My Computer", "Komputer");
            add(context, "Computer", "Komputer");
            add(context, "Drive", "Drive");
            add(context, "File Folder", "Folder");
            add(context, "Folder", "Folder");
            add(context, "Unknown", "Tidak Diketahui");
        }
        // The right-click menu of entries.
        for (const char *context : {"QLineEdit", "QWidgetTextControl"}) {
            add(context, "&Undo", "&Batalkan");
            add(context, "&Redo", "&Ulangi");
            add(context, "Cu&t", "Po&tong");
            add(context, "&Copy", "&Salin");
            add(context, "&Paste", "&Tempel");
            add(context, "Delete", "Hapus");
            add(context, "Select All", "Pilih Semua");
        }
    }

    // The disambiguation and the plural count are ignored: one source text has one translation per
    // context.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A missing key gives a null QString, which sends Qt on to the next translator and at last
        // to the source text. An empty but non-null string would be shown as a blank label
        // instead.
        return m_texts.value(key(context, sourceText));
    }

    // The base class judges by loaded translation data, and none is loaded here. It would report
    // empty, and installTranslator() would then return false without announcing a language change.
    bool isEmpty() const override { return false; }

private:
    static QString key(const char *context, const char *source)
    {
        // The null character cannot occur inside either C string, so it keeps the parts apart:
        // without it "QFile" with "DialogOpen" would equal "QFileDialog" with "Open".
        return QString::fromLatin1(context) + QChar(0) + QString::fromUtf8(source);
    }

    QHash<QString, QString> m_texts;
};

} // namespace

QLocale programLocale()
{
    // Fixed here, so the system's regional settings have no say in it.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia);
}

void applyLanguage(QCoreApplication &app)
{
    // Affects each QLocale constructed without arguments from now on; those already constructed
    // keep their locale.
    QLocale::setDefault(programLocale());
    static QtTexts *texts = nullptr;
    // A repeated call sets the locale again but installs no second translator.
    if (!texts) {
        // The application owns the translator as its child, so nothing here deletes it.
        texts = new QtTexts(&app);
        QCoreApplication::installTranslator(texts);
    }
}

} // namespace ui
