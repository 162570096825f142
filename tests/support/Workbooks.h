#pragma once

// Reading back what a written workbook says about its cells' looks, and
// building small memory tables to export, for the spreadsheet tests.

#include "platform/db/MemTable.h"

#include <QFile>
#include <QString>
#include <QVariantList>

#include <pugixml.hpp>
#include <zip.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct FieldDef {
    QString name;
    db::FieldType type;
};

// A memory table with the fields and rows given, in that order.
inline std::unique_ptr<db::MemTable> table(const std::vector<FieldDef> &fields, const std::vector<QVariantList> &rows)
{
    auto t = std::make_unique<db::MemTable>();
    for (const FieldDef &f : fields)
        t->addField(f.name, f.type);
    for (const QVariantList &row : rows) {
        t->append();
        for (int i = 0; i < row.size(); ++i)
            t->field(i).setValue(row[i]);
        t->post();
    }
    return t;
}

// The XML of one part of a written workbook ("xl/styles.xml"); empty when
// the file or the part is missing.
inline std::string part(const QString &path, const char *name)
{
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!zip)
        return {};
    std::string content;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(zip, name, 0)) {
            content.resize(st.size);
            zip_fread(f, content.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_discard(zip);
    return content;
}

// How the file styles one cell: bold or not, its fill ("FFRRGGBB", or empty
// for none) and whether it has a border.
struct Look {
    bool bold = false;
    std::string fill;
    bool border = false;
};

inline Look lookOf(const pugi::xml_document &sheet, const pugi::xml_document &styles, const QString &ref)
{
    const pugi::xml_node cell = sheet.select_node(("//c[@r='" + ref.toStdString() + "']").c_str()).node();
    auto nth = [](pugi::xml_node list, int n) {
        return list.find_child([&, i = 0](pugi::xml_node) mutable { return i++ == n; });
    };
    const pugi::xml_node root = styles.child("styleSheet");
    const pugi::xml_node xf = nth(root.child("cellXfs"), cell.attribute("s").as_int(0));
    Look look;
    look.bold = bool(nth(root.child("fonts"), xf.attribute("fontId").as_int()).child("b"));
    look.fill = nth(root.child("fills"), xf.attribute("fillId").as_int())
                    .child("patternFill").child("fgColor").attribute("rgb").value();
    look.border = bool(nth(root.child("borders"), xf.attribute("borderId").as_int()).child("left").attribute("style"));
    return look;
}

// The look of a cell of the first sheet of the workbook at `path`.
inline Look lookOf(const QString &path, const QString &ref)
{
    pugi::xml_document sheet, styles;
    sheet.load_string(part(path, "xl/worksheets/sheet1.xml").c_str());
    styles.load_string(part(path, "xl/styles.xml").c_str());
    return lookOf(sheet, styles, ref);
}

inline QVariant money(const char *text)
{
    return QVariant::fromValue(*db::Currency::parse(QString::fromLatin1(text)));
}

} // namespace testsupport
