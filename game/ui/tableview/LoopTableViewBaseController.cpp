/*
 * Supplies the defaults for a loop table source: the item count is whatever _numRows holds, every
 * cell is null, and Start runs the virtual Initialize, which caches the device class.
 */
#include "game/ui/tableview/LoopTableViewBaseController.h"

#include "game/app/DeviceUtils.h"
#include "runtime/core/ComponentType.h"

namespace sushi {

void LoopTableViewBaseController::Start() { Initialize(); }

int LoopTableViewBaseController::GetNumberOfItemsForTableView(LoopTableView*) { return _numRows; }

float LoopTableViewBaseController::GetHeightForItemInTableView(LoopTableView*, int) { return 0; }

TableViewCell* LoopTableViewBaseController::GetCellForItemInTableView(LoopTableView*, int) { return nullptr; }

// An override that skips this base version leaves both device flags false.
void LoopTableViewBaseController::Initialize() {
    _isTablet = DeviceUtils::IsTablet();
    _isWidePhone = DeviceUtils::IsWidePhone();
}

RT_REGISTER_COMPONENT(LoopTableViewBaseController);

}  // namespace sushi
