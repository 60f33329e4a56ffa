#include "platform/web/HttpWorker.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/web/HttpTransfer.h"

namespace scramble {
namespace {

constexpr const char* kCancelledText = "request cancelled";
constexpr const char* kShutdownText = "request cancelled: the web module is shutting down";

class Loop {
public:
    Loop() : multi(curl_multi_init()), thread([this] { Run(); }) {}
    ~Loop() {
        {
            std::lock_guard lock(mutex);
            isStopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Add(std::shared_ptr<HttpTransfer> transfer) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

private:
    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<HttpTransfer>> added;
            bool stopping = false;
            {
                std::lock_guard lock(mutex);
                added.swap(incoming);
                stopping = isStopping;
            }
            for (auto& transfer : added) {
                if (stopping || transfer->isCancelled) {
                    transfer->Fail(stopping ? kShutdownText : kCancelledText);
                } else if (curl_multi_add_handle(multi, transfer->Handle()) != CURLM_OK) {
                    transfer->Fail("could not start the HTTP transfer");
                } else {
                    running.emplace(transfer->Handle(), std::move(transfer));
                }
            }
            for (auto it = running.begin(); it != running.end();) {
                if (stopping || it->second->isCancelled) {
                    curl_multi_remove_handle(multi, it->first);
                    it->second->Fail(stopping ? kShutdownText : kCancelledText);
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
            if (stopping) return;

            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // The message dies with remove_handle, so take what it says first.
                CURL* easy = message->easy_handle;
                CURLcode code = message->data.result;
                curl_multi_remove_handle(multi, easy);
                auto it = running.find(easy);
                if (it == running.end()) continue;
                it->second->Finish(code);
                running.erase(it);
            }
            // curl shortens the wait to its own next time-out; the cap only bounds a lost wake-up.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Declared in construction order: the thread starts last, once everything it uses exists.
    CURLM* multi;
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTransfer>> incoming;
    bool isStopping = false;
    std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> running;  // worker thread only
    std::thread thread;
};

// The slot is never destroyed, so that a request released during static destruction can still call
// Wake safely. The thread itself is joined by ExitGuard, which is first built after main has started
// and is therefore destroyed before the log the worker writes to.
struct Slot {
    std::mutex mutex;
    std::unique_ptr<Loop> loop;
    bool isExiting = false;
};

Slot& TheSlot() {
    static Slot* slot = new Slot;
    return *slot;
}

struct ExitGuard {
    ~ExitGuard() {
        {
            std::lock_guard lock(TheSlot().mutex);
            TheSlot().isExiting = true;
        }
        HttpWorker::Shutdown();
    }
};

}  // namespace

void HttpWorker::Submit(std::shared_ptr<HttpTransfer> transfer) {
    static ExitGuard guard;
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    if (slot.isExiting) {
        transfer->Fail(kShutdownText);
        return;
    }
    if (!slot.loop) slot.loop = std::make_unique<Loop>();
    slot.loop->Add(std::move(transfer));
}

void HttpWorker::Wake() {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    if (slot.loop) slot.loop->Wake();
}

void HttpWorker::Shutdown() {
    std::unique_ptr<Loop> loop;
    {
        Slot& slot = TheSlot();
        std::lock_guard lock(slot.mutex);
        loop.swap(slot.loop);
    }
    // Joined outside the lock so that requests dropped meanwhile do not wait for it.
    loop.reset();
}

}  // namespace scramble
