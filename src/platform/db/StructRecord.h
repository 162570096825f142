#pragma once

// A document held in structs, shown by the form toolkit without copies:
//
//   db::StructRecord<InvoiceHeader> header(InvoiceHeaderTable());
//   binder (ui::RecordBinder over `header`) and field rows bind entries by
//   field name; an entry typed into writes the member, a member set with
//   header.edit([](InvoiceHeader &h) { h.Kota = ...; }) shows in its entry.
//
//   db::StructLines<InvoiceLine> lines(dmdDetil, InvoiceLineTable());
//   lines.show(loaded);                           // the grid filled, quietly
//   const std::vector<InvoiceLine> now = lines.lines();
//
// The fields are the description's columns kept in a member, in order, of
// the types the record holds them in (MappedColumn::heldAs): one list of
// names per document, the one its statements are written from.

#include "platform/db/MemTable.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace db {

namespace detail {

// The columns of a mapping kept in a member.
template <class T>
std::vector<const MappedColumn<T> *> membersOf(const Mapping<T> &mapping)
{
    std::vector<const MappedColumn<T> *> out;
    for (const MappedColumn<T> &m : mapping.mapped())
        if (m.get && m.set)
            out.push_back(&m);
    return out;
}

// A member's value as a field shows it: an invalid date is no value.
inline QVariant asFieldValue(QVariant v)
{
    if ((v.metaType() == QMetaType::fromType<QDate>() && !v.toDate().isValid())
        || (v.metaType() == QMetaType::fromType<QDateTime>() && !v.toDateTime().isValid()))
        return {};
    return v;
}

} // namespace detail

// A dataset of one record, always in edit state, whose fields are the
// members of a struct T as `mapping` names them: reading a field reads the
// member, writing it writes the member (and its observers, the binder, hear
// of it). The mapping must outlive the record.
template <class T>
class StructRecord : public Dataset {
public:
    explicit StructRecord(const Mapping<T> &mapping, T row = T()) : m_members(detail::membersOf(mapping)), m_row(std::move(row))
    {
        QStringList names;
        std::vector<FieldType> types;
        for (const MappedColumn<T> *m : m_members) {
            names << m->column.name;
            types.push_back(m->heldType());
        }
        setStructure(names, types);
        resetCursor();
    }

    const T &row() const { return m_row; }
    // Replaces the whole struct (a document loaded, a new one): every
    // entry shows it.
    void set(T row)
    {
        m_row = std::move(row);
        resetCursor();
    }
    // Changes members in place: the entries of the fields that changed show them.
    void edit(const std::function<void(T &)> &change)
    {
        std::vector<QVariant> before;
        before.reserve(m_members.size());
        for (const MappedColumn<T> *m : m_members)
            before.push_back(m->get(m_row));
        change(m_row);
        for (size_t i = 0; i < m_members.size(); ++i) {
            const QVariant now = m_members[i]->get(m_row);
            if (now.isNull() != before[i].isNull() || values::compare(now, before[i]) != 0)
                notify([c = int(i)](DatasetObserver &o) { o.fieldChanged(c); });
        }
    }

    State state() const override { return State::Edit; }
    int recordCount() const override { return 1; }
    QVariant cell(int, int column) const override { return currentValue(column); }
    QVariant currentValue(int column) const override
    {
        if (column < 0 || column >= int(m_members.size()))
            return {};
        return detail::asFieldValue(m_members[size_t(column)]->get(m_row));
    }
    void setCurrentValue(int column, const QVariant &value) override
    {
        if (column < 0 || column >= int(m_members.size()))
            return;
        m_members[size_t(column)]->set(m_row, value);
        notify([column](DatasetObserver &o) { o.fieldChanged(column); });
    }

private:
    std::vector<const MappedColumn<T> *> m_members;
    T m_row;
};

// Keeps the rows of an editable grid's memory table and a vector of line
// structs in step: the table's fields are defined from `mapping` (the
// columns kept in a member, of their types) when it has none yet, the rows
// read back as structs, and a vector fills the table without the grid
// hearing of every row. The mapping must outlive this.
template <class T>
class StructLines {
public:
    StructLines(MemTable &table, const Mapping<T> &mapping) : m_table(table), m_mapping(mapping)
    {
        if (m_table.fieldCount() == 0)
            for (const MappedColumn<T> *m : detail::membersOf(mapping))
                m_table.addField(m->column.name, m->heldType());
    }

    MemTable &table() const { return m_table; }
    // Every posted row, in the table's order.
    std::vector<T> lines() const { return m_mapping.readAll(m_table); }
    // The current record (with what is being edited).
    T current() const { return m_mapping.read(m_table); }
    // Writes the members into the current record, which must be in edit or insert state.
    void write(const T &line) const { m_mapping.write(line, m_table); }
    // The rows replaced by `lines`, in order; the grid lays them out once.
    void show(const std::vector<T> &lines) const
    {
        auto quiet = m_table.quietObservers();
        m_table.cancel();
        m_table.clear();
        for (const T &line : lines) {
            m_table.append();
            write(line);
            m_table.post();
        }
        m_table.first();
    }

private:
    MemTable &m_table;
    const Mapping<T> &m_mapping;
};

} // namespace db
