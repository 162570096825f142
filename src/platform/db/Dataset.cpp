/*
 * Keeps a cursor over rows, looks fields up by name and tells observers when the position or the
 * contents change. A Field holds only its dataset and a column index, so it reads whatever row is
 * current at the time of the call. Moves call beforeMove, then change the row through
 * setCurrentRow, which notifies, and set the two end flags themselves. setStructure prepares the
 * name lookup that fieldIndex relies on, and resetCursor puts the cursor on the first row and
 * announces a reset.
 */
#include "platform/db/Dataset.h"

#include "platform/db/Error.h"

#include <algorithm>

namespace db {

QString Field::name() const
{
    return m_dataset->fieldName(m_index);
}

FieldType Field::type() const
{
    return m_dataset->fieldType(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

QVariant Field::value() const
{
    return m_dataset->currentValue(m_index);
}

void Field::setValue(const QVariant &v)
{
    m_dataset->setCurrentValue(m_index, v);
}

// When this body runs, the parts of any derived class are already destroyed, so observers must not
// read rows or fields through the dataset in datasetDestroyed.
Dataset::~Dataset()
{
    m_quiet = 0;
    notify([](DatasetObserver &o) { o.datasetDestroyed(); });
}

Dataset::QuietObservers::~QuietObservers()
{
    // The test also does the counting: each guard with a dataset lowers m_quiet, and only the one
    // that brings it to zero goes on. Whatever was missed is then made up for by a single
    // datasetReset.
    if (!m_dataset || --m_dataset->m_quiet > 0 || !m_dataset->m_missed)
        return;
    // Cleared before notifying, so a notification missed during the reset is not wiped out
    // afterwards.
    m_dataset->m_missed = false;
    m_dataset->notify([](DatasetObserver &o) { o.datasetReset(); });
}

namespace {

// Up to this many fields of distinct names are found by a walk.
constexpr qsizetype kWalkedFields = 8;

} // namespace

// Returns -1 for an unknown name. An exact spelling is tried before a match that ignores case;
// with m_walkNames set both maps are empty and the names themselves are searched.
int Dataset::fieldIndex(const QString &name) const
{
    if (m_walkNames) {
        const qsizetype n = m_fieldNames.size();
        for (qsizetype i = 0; i < n; ++i)
            if (m_fieldNames[i] == name)
                return int(i);
        for (qsizetype i = 0; i < n; ++i)
            if (values::sameLowered(m_fieldNames[i], name))
                return int(i);
        return -1;
    }
    // Most callers spell a field as its column is written, or in lower case:
    // both are found without lowering a copy of the name.
    if (const auto it = m_namedIndex.constFind(name); it != m_namedIndex.constEnd())
        return it.value();
    if (const auto it = m_fieldIndex.constFind(name); it != m_fieldIndex.constEnd())
        return it.value(); // every key is lower case, so the name was too
    return m_fieldIndex.value(name.toLower(), -1);
}

Field Dataset::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error::usage(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, i);
}

Field Dataset::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw Error::usage(QStringLiteral("Field index %1 out of range").arg(index));
    return Field(this, index);
}

QVariant Dataset::currentValue(int column) const
{
    // With no current row a field reads as an invalid QVariant, so Field::isNull is true on an
    // empty dataset.
    if (m_row < 0)
        return {};
    return cell(m_row, column);
}

// Ignores both arguments and refuses the write, so a Field::setValue that arrives here throws.
void Dataset::setCurrentValue(int, const QVariant &)
{
    throw Error::usage(QStringLiteral("Dataset is read-only"));
}

void Dataset::first()
{
    beforeMove();
    const int n = recordCount();
    setCurrentRow(n > 0 ? 0 : -1);
    m_bof = true;
    m_eof = n == 0;
}

void Dataset::last()
{
    beforeMove();
    const int n = recordCount();
    // On an empty dataset n - 1 is -1, the same "no row" value that first uses.
    setCurrentRow(n - 1);
    m_eof = true;
    m_bof = n == 0;
}

void Dataset::next()
{
    beforeMove();
    if (m_row + 1 < recordCount()) {
        setCurrentRow(m_row + 1);
        m_bof = false;
    } else {
        // The cursor stays on the last record; only a step beyond it sets m_eof. A loop that runs
        // until m_eof therefore also handles the last row.
        m_eof = true;
    }
}

void Dataset::prior()
{
    beforeMove();
    if (m_row > 0) {
        setCurrentRow(m_row - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Dataset::moveTo(int row)
{
    // Checked before beforeMove, so a refused move has no effect at all.
    if (row < 0 || row >= recordCount())
        return false;
    beforeMove();
    setCurrentRow(row);
    // Both flags are cleared even for the first or last row, since they record a move to or past
    // an end and not the row number.
    m_eof = false;
    m_bof = false;
    return true;
}

// Field names are separated by semicolons and paired with the values in order; an unknown name
// throws. The search starts at row 0 wherever the cursor is, and reads cells without moving it, so
// a failed search leaves the position alone.
bool Dataset::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw Error::usage(QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
    std::vector<int> columns;
    for (const QString &n : names)
        columns.push_back(field(n.trimmed()).index());
    const int n = recordCount();
    for (int row = 0; row < n; ++row) {
        bool all = true;
        for (size_t k = 0; k < columns.size() && all; ++k)
            all = values::matches(cell(row, columns[k]), values[int(k)], fieldType(columns[k]),
                                  options.caseSensitive, options.partialKey);
        if (all) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

bool Dataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(field, QVariantList{value}, options);
}

void Dataset::addObserver(DatasetObserver *observer)
{
    // An observer is registered once at most, so one removal is enough and no event reaches it
    // twice.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Dataset::setFieldOrigin(int index, const QString &origin)
{
    // An index out of range is ignored, whereas setFieldFlags throws for an unknown name.
    if (index >= 0 && index < m_fieldOrigins.size())
        m_fieldOrigins[index] = origin;
}

void Dataset::setFieldFlags(const QString &name, int flags)
{
    m_fieldFlags[size_t(field(name).index())] = flags;
}

void Dataset::setStructure(const QStringList &names, const std::vector<FieldType> &types,
                           const QStringList &origins, const std::vector<int> &flags)
{
    m_fieldNames = names;
    m_fieldTypes = types;
    m_fieldOrigins = origins;
    // Missing origins become empty strings and missing flags zero, so each column has an entry;
    // types are stored as given.
    while (m_fieldOrigins.size() < names.size())
        m_fieldOrigins << QString();
    m_fieldFlags = flags;
    m_fieldFlags.resize(size_t(names.size()), 0);
    m_fieldIndex.clear();
    m_namedIndex.clear();
    m_walkNames = names.size() <= kWalkedFields;
    // Walking requires names that differ even without regard to case, because a walk could never
    // reach the second of two equal names.
    for (qsizetype i = 0; i < names.size() && m_walkNames; ++i)
        for (qsizetype k = 0; k < i && m_walkNames; ++k)
            m_walkNames = !values::sameLowered(names[i], names[k]);
    if (m_walkNames)
        return;
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names[i].toLower();
        // A repeated column name (two tables joined) stays reachable as name_1, name_2, ...
        if (!m_fieldIndex.contains(key)) {
            m_fieldIndex.insert(key, i);
            // The name as written finds what its lower case finds.
            if (key != names[i])
                m_namedIndex.insert(names[i], i);
            continue;
        }
        // Takes the first free suffix: three columns called "id" are found as "id", "id_1" and
        // "id_2".
        for (int k = 1;; ++k) {
            const QString alias = key + u'_' + QString::number(k);
            if (!m_fieldIndex.contains(alias)) {
                m_fieldIndex.insert(alias, i);
                break;
            }
        }
    }
}

void Dataset::clearStructure()
{
    m_fieldNames.clear();
    m_fieldTypes.clear();
    m_fieldOrigins.clear();
    m_fieldFlags.clear();
    m_fieldIndex.clear();
    m_namedIndex.clear();
    // With the walk off and both maps empty, each lookup gives -1 until setStructure runs again.
    m_walkNames = false;
}

// Notifies even when the row number stays the same, because the rows behind it may be different;
// setCurrentRow would stay silent then.
void Dataset::resetCursor()
{
    const int n = recordCount();
    m_row = n > 0 ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
    notify([](DatasetObserver &o) { o.datasetReset(); });
}

// Leaves the end flags alone, so a caller must set them to suit its move.
void Dataset::setCurrentRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    notify([row](DatasetObserver &o) { o.currentRowChanged(row); });
}

} // namespace db
