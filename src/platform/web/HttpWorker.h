#pragma once
// Internal to the web module: the one thread that runs every transfer, on a curl multi handle.
//
// One shared thread rather than one per request: curl's multi interface drives any number of
// transfers from one loop, and curl_multi_wakeup lets other threads interrupt its wait at once. That
// makes cancelling and shutting down immediate, where a progress callback on a blocking
// curl_easy_perform would only be consulted every second or so while a server stays silent.
#include <memory>

namespace scramble {

class HttpTransfer;

class HttpWorker {
public:
    /// Hands a prepared transfer to the worker, starting the worker if needed. Any thread.
    static void Submit(std::shared_ptr<HttpTransfer> transfer);
    /// Makes the worker look at cancellations now. Any thread; does nothing without a worker.
    static void Wake();
    /// Cancels every transfer and joins the worker. Any thread but the worker's.
    static void Shutdown();
};

}  // namespace scramble
