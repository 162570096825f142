#pragma once

// `TFLevelUser`, "Setting Level User": the menu rights of one user level.
// Enter in the level box lists every active entry of the menu catalogue with
// a tick for the rights the level holds; "F9 - &Simpan" writes the ticks as
// the level's rows of tuserlevel (a withdrawn right keeps its row with
// status '0'), "&Hapus" removes the level's rows.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace admin {

class TFLevelUser : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFLevelUser(QWidget *parent = nullptr);
    ~TFLevelUser() override;

    void FormShow() override;
    // Enter in the level box: lists the catalogue with the level's rights.
    void dbUserlevelKeyDown();
    void btnSimpanClick();
    void btnHapusClick();
    // "Pilih Semua" ticks every row, "Tidak Semua" clears them.
    void btnPilihClick();
    void btnKeluarClick();

    QLineEdit *dbUserlevel;
    QLineEdit *dbKet_level;
    ui::DbGrid *wwDBGrid1;
    QPushButton *btnHapus;
    QPushButton *btnSimpan;
    QPushButton *btnKeluar;
    QPushButton *btnPilih;

    // One row per active catalogue entry: menu_id, menu, keterangan,
    // adamenu ("Y" granted, "N" not), menuuserlevel, userlevel_id, Ket_level.
    db::MemTable DmdTampil;

private:
    void defineFields();
    // Writes one catalogue row of the level as its tick says.
    void saveRow(const QString &level);
};

} // namespace admin
