#pragma once

// A document kind is its header and line structs and their two table
// descriptions (db::RecordTable): the descriptions define the form's working
// record and grid, the copies between them and the structs, and the store's
// statements. A store saves an app::Document; its form edits one through an
// app::EditedDocument (app/DocumentForm.h), which the form binds in one call:
//
//   struct NotaHeader { QString NoNota; QDate Tgl; QString Keterangan; };
//   struct NotaLine { int Item = 0; QString KodeBrg; double Jml = 0; };
//   const db::RecordTable<NotaHeader> &NotaHeaderTable();   // tr_nota_m
//   const db::RecordTable<NotaLine> &NotaLineTable();       // tr_nota_d
//   app::DocumentSaveResult saveNota(db::Connection &, app::Document<NotaHeader, NotaLine> &);
//
//   // the form
//   app::EditedDocument<NotaHeader, NotaLine> nota{NotaHeaderTable(), NotaLineTable(), this};
//   ui::FieldRows rows(this, nota.binder);
//   dbKet = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKet"_s, {.field = u"Keterangan"_s});
//   bindDocument(nota, GridDetil);
//   ...
//   auto document = nota.document();                 // F9: the structs as shown
//   saveNota(connection, document);
//   nota.show({});                                   // the next one

#include <vector>

namespace app {

template <class Header, class Line>
struct Document {
    Header header;
    std::vector<Line> lines;
};

} // namespace app
