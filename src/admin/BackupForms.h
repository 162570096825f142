#pragma once

// `TFBackUP` and `TFRestore`: the branch database written into an SQL file
// in the program's Backup folder, and such a file (plain or zlib-compressed)
// restored into the branch database, whole or not at all. Both log in with
// the maintenance account's password (admin/BackupRestore.h) on the server
// of the branch connection in use, asked for when this PC's secrets file
// does not hold it.

#include "platform/ui/Form.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QPushButton;

namespace admin {

class TFBackUP : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFBackUP(QWidget *parent = nullptr);

    void btnBackupClick();
    // "<run folder>/Backup/yyyymmdd-hhmmss <description>.sql"
    QString backupFile() const;

    QLabel *LblForm;
    QLineEdit *edtNamaFile;
    QLineEdit *edtKeterangan;
    QPushButton *btnBackup;
    QPushButton *btnKeluar;

private:
    void showFileName();
    QDateTime m_opened;
};

class TFRestore : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFRestore(QWidget *parent = nullptr);

    void btnBrowseClick();
    void btnRestoreClick();

    QLabel *LblForm;
    QLineEdit *edtFile;
    QPushButton *btnBrowse;
    QLabel *lblProgress;
    QPushButton *btnRestore;
    QPushButton *btnBatal; // shown while a restore loads: stops it before the swap
    QPushButton *btnKeluar;

    void reject() override;

private:
    QString m_chosen; // the file "Browse" chose; text typed by hand is not used
    bool m_running = false;
    bool m_cancel = false;
};

// The maintenance account's password, asked for by a PC whose secrets file
// does not hold it.
class TFPasswordMaintenance : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFPasswordMaintenance(const QString &user, QWidget *parent = nullptr);

    QLabel *LblForm;
    QLineEdit *edtPassword;
    QPushButton *btnOK;
    QPushButton *btnBatal;
};

// The folder the backup files go to and the restore's file choice starts in.
QString backupFolder();
// The folder beside the program file that may hold the client programs.
QString repairFolder();

} // namespace admin
