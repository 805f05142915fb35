#pragma once

// Bytes a second this machine copies from one large buffer to another
// (memcpy of 64 MB, the best of a few tries): what moving pixels once costs
// at the least, measured beside the frames it is compared with.
double MemoryBandwidth();
