// Lines of the simulated mouse's control FIFO: any bytes must be run or refused, with the mouse's
// state within its ranges afterwards.

#include "sim/sim_commands.h"
#include "sim/sim_hid_backend.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimHidBackend sim;
    sim.Connect(ConnectionKind::Receiver);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        RunSimCommand(sim, text.substr(at, end - at));
        at = end + 1;
    }
    const SimMouseState state = sim.State();
    if (state.battery > 100 || state.chargeState > 2)
        std::abort();
    return 0;
}
