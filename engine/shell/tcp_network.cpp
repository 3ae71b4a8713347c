#include "engine/shell/net_play.h"

namespace zorbit {

// The TCP links are not part of this build yet: hosting and joining report
// that they cannot begin.
NetworkAccess tcpNetwork() { return {}; }

}  // namespace zorbit
