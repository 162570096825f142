/*
 * Ties a print button's middle-button release to the layout designer, checking super-user rights
 * at each release; `form` is held by reference.
 */
#include "output/MiddleButtonDesign.h"

#include "app/Context.h"
#include "output/ReportForm.h"
#include "platform/ui/Guard.h"

#include <QPushButton>

namespace output {

void designOnMiddleButton(ReportForm &form, QPushButton *printButton, int report)
{
    ui::onReleased(printButton, Qt::MiddleButton, [&form, report] {
        if (app::isSuperUser())
            form.designReport(report);
    });
}

} // namespace output
