// Spliced into tree-sitter's query.c in place of its predecessor map (see CMakeLists.txt). The
// original keeps room for 256 predecessors of every parse state, 4.4 MB for C++ on each query
// compile; a list per state grown as predecessors are found holds the same entries, in the same
// order and under the same cap, in about a tenth of that.

typedef Array(TSStateId) StatePredecessorList;

typedef struct {
  StatePredecessorList *lists;  // by state
  uint32_t state_count;
} StatePredecessorMap;

static inline StatePredecessorMap state_predecessor_map_new(
  const TSLanguage *language
) {
  return (StatePredecessorMap) {
    .lists = ts_calloc(language->state_count, sizeof(StatePredecessorList)),
    .state_count = language->state_count,
  };
}

static inline void state_predecessor_map_delete(StatePredecessorMap *self) {
  for (uint32_t i = 0; i < self->state_count; i++) array_delete(&self->lists[i]);
  ts_free(self->lists);
}

static inline void state_predecessor_map_add(
  StatePredecessorMap *self,
  TSStateId state,
  TSStateId predecessor
) {
  StatePredecessorList *list = &self->lists[state];
  // As before: a repeat of the last one found is skipped, and no more than 256 are kept.
  if (
    list->size == 0 ||
    (list->size < MAX_STATE_PREDECESSOR_COUNT && *array_back(list) != predecessor)
  ) {
    array_push(list, predecessor);
  }
}

static inline const TSStateId *state_predecessor_map_get(
  const StatePredecessorMap *self,
  TSStateId state,
  unsigned *count
) {
  *count = self->lists[state].size;
  return self->lists[state].contents;
}
