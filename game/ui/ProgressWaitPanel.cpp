/*
 * Opens or closes a panel by flag; opening one already active skips the alpha reset.
 */
#include "game/ui/ProgressWaitPanel.h"

void ProgressWaitPanel::Appear(const EventArgsPtr& args) {
    if (!gameObject()->activeSelf()) Group().alpha(0.0f);
    PanelManager::Appear(args);
}

void ProgressWaitPanel::OpenPanel(bool status) {
    if (status)
        Appear();
    else
        Disappear();
}
