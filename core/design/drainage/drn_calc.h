#pragma once

#include "core/design/drainage/drn_network.h"

namespace kz {

struct Document;
struct Surface;

// The network's first stage: every reach gets its points from upstream to downstream, its plan
// length, the terrain under its ends (NaN without terrain or outside it) and the nodes at its ends
// (ends within snap share the first node made there; a stored node record within snap of a new
// node lends it its type, size and name); the nodes learn their entering and leaving reaches.
// Every result of the reaches is reset. Needs only the network and the terrain.
void assembleDrainageNetwork(DrnNetwork& net, const Surface* terrain);

// The whole calculation, headless: assembly, order from the heads to the outfall, flows by the
// accumulated rational method, inverts, Manning depths and velocities, automatic sizing, the
// checks, the nodes' kinds, sizes and labels, the reaches' labels and the network's messages.
// Reaches left out of the order (in a cycle or below one) are problems of their own; so is a
// reach whose flow, depth, velocity, capacity, slope or inverts come out not finite.
void drainageCalc(DrnNetwork& net, const Surface* terrain);

// What every drainage command that shows results runs first: the surfaces' height grids, the
// network loaded from the drawing, computed on the drainage terrain and saved back; the lines
// the save reports (dropped node records) are added to the network's messages. No undo step.
void recalcDrainageNetwork(Document& doc, DrnNetwork& net);
// The same calculation on a copy: the drawing's records stay as they are (only the surfaces'
// height grids are built), for the steps that look at the network before the command changes it.
void computeDrainageNetwork(Document& doc, DrnNetwork& net);

} // namespace kz
