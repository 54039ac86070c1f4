/*
 * Turns one window message into a RequestPairing call and reports only a failed result to the
 * user.
 */
#include "firmware/gui/pair_request_route.h"

#include "firmware/gui/paring_dlg.h"
#include "firmware/pair_request.h"
#include "ui/dlg_base.h"

// io and texts are captured by reference and must outlive the mapping and its pending requests;
// tell is copied into each request.
void MapPairRequest(CDlgBase& window, DeviceIoThread& io, const TextTable& texts,
                    std::function<void(const QString&)> tell) {
    window.MapMessage(CParingDlg::kPairRequestMessage,
                      [&io, &texts, tell = std::move(tell)](uintptr_t, intptr_t) -> intptr_t {
                          RequestPairing(io, [&texts, tell](const FeatureSetResult& result) {
                              const QString problem = PairRequestProblem(result, texts);
                              // An empty problem means success, which stays silent.
                              if (!problem.isEmpty())
                                  tell(problem);
                          });
                          return 0;
                      });
}
