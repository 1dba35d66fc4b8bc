#pragma once
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// The base of every cell a table view shows. Cells leave the view into a pool keyed by their
// reuse identifier and come back for another item, unless they were marked not reusable.
class TableViewCell : public rt::Behaviour {
public:
    static void Describe(rt::Fields<TableViewCell>&) {}

    // The concrete class's registered name by default.
    virtual std::string reuseIdentifier() const;

    bool NotReusable() const { return _notReusable; }
    void set_NotReusable(bool value) { _notReusable = value; }

private:
    bool _notReusable = false;
};

}  // namespace sushi
