// Public header of the records subsystem: the player record, its scrambled
// text form, name conversion, the ranking payload and the identity stamp.
// Plain C++ over the platform's ProfileStore and WorkArea; no GUI.
#pragma once
#include "records/mg_codec.h"
#include "records/mg_info.h"
#include "records/mg_name.h"
#include "records/mg_options.h"
#include "records/mg_ranking.h"
#include "records/mg_record_io.h"
#include "records/mg_scores.h"
#include "records/mg_stamp.h"
