/*
 * Keeps one provider for the whole program in a function-local static; each receivingHost call
 * runs it anew, so no host is stored here.
 */
#include "procurement/orders/receiving_host.h"

namespace orders {

namespace {
ReceivingHostProvider& provider()
{
    static ReceivingHostProvider p;
    return p;
}
} // namespace

ReceivingHostProvider setReceivingHost(ReceivingHostProvider p)
{
    ReceivingHostProvider old = std::move(provider());
    provider() = std::move(p);
    return old;
}

std::optional<ReceivingLineHost> receivingHost()
{
    if (!provider())
        return std::nullopt;
    return provider()();
}

} // namespace orders
