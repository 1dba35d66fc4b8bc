#pragma once

namespace sushi {

// Draws the topping one customer orders.
class OrderLogicHandler {
public:
    void InitOrder() { _orderNeta = DetermineOrder(); }
    int GetOrder() const { return _orderNeta; }

    // A kitchen at random, then a topping the player can make there: from the kitchen's starting
    // pack until the first round was completed, from all its packs afterwards. 0 when the tables
    // offer nothing to order.
    static int DetermineOrder();

private:
    int _orderNeta = 0;
};

}  // namespace sushi
