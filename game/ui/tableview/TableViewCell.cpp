/*
 * Makes a cell's pool key its registered component name, so cells of one class are
 * interchangeable.
 */
#include "game/ui/tableview/TableViewCell.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

std::string TableViewCell::reuseIdentifier() const { return rt::ComponentRegistry::NameOf(type()); }

RT_REGISTER_COMPONENT(TableViewCell);

}  // namespace sushi
