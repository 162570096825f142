/*
 * Fills a group box with radio buttons in list order and hands each one back through the caller's
 * pointer.
 */
#include "platform/ui/RadioGroup.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace ui {

void radioGroup(QGroupBox *box, Qt::Orientation orientation, std::initializer_list<Radio> radios)
{
    auto *layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, box);
    bool first = true;
    for (const Radio &r : radios) {
        auto *button = new QRadioButton(r.caption, box);
        button->setObjectName(r.objectName);
        // Nothing can be connected to the new button yet, so checking it here reaches no handler
        // of the form.
        button->setChecked(first);
        first = false;
        layout->addWidget(button);
        *r.button = button;
    }
}

} // namespace ui
