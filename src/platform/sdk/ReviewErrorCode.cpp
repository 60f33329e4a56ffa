/*
 * Maps review error codes to log names; Unknown and values outside the enumeration share the last
 * return, and omitting a default lets compilers flag a newly added, unhandled code.
 */
#include "platform/sdk/ReviewErrorCode.h"

namespace scramble {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace scramble
