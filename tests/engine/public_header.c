/* Compiling this is the test: the public header is plain C, and agrees with the hosts that were written without it.
 * The numbers are the byte offsets and sizes on a 32-bit host. */
#include "include/talmiron.h"

#include <stddef.h>

#define SLOT_AT(slot, offset) _Static_assert((slot)*4 == (offset), #slot)
#define WORD_AT(record, field, offset) _Static_assert(offsetof(record, field) == (offset) / 4 * sizeof(void*), #field)
#define FIELD_AT(record, field, offset) _Static_assert(offsetof(record, field) == (offset), #field)

WORD_AT(host_handle, get_interface, 4);
WORD_AT(host_handle, get_handle, 8);

SLOT_AT(SLOT_GET_FILE, 36);
SLOT_AT(SLOT_GET_CONTAINER, 40);
SLOT_AT(SLOT_GET_ROOT, 44);
SLOT_AT(SLOT_GET_NAMES, 96);
SLOT_AT(SLOT_DESCRIBE_CONTAINER, 220);

SLOT_AT(SLOT_READ, 8);
SLOT_AT(SLOT_SEEK, 20);
SLOT_AT(SLOT_ALLOC, 64);
SLOT_AT(SLOT_FREE, 68);
SLOT_AT(SLOT_HEAP_ALLOC, 120);
SLOT_AT(SLOT_HEAP_CREATE, 128);
SLOT_AT(SLOT_HEAP_DESTROY, 132);

SLOT_AT(SLOT_REPORT, 0);

SLOT_AT(SLOT_GET_VIEW, 16);
SLOT_AT(SLOT_CONTAINER_SIZE, 184);
SLOT_AT(SLOT_GET_STREAM, 188);
SLOT_AT(SLOT_CHECKSUM, 216);
SLOT_AT(SLOT_IS_HIT_LOCKED, 300);

WORD_AT(module_operations, htmlinit, 0);
WORD_AT(module_operations, htmldeinit, 4);
WORD_AT(module_operations, htmlanalyse2, 8);

FIELD_AT(module_info, version, 32);
FIELD_AT(module_info, build_year, 48);
FIELD_AT(module_info, build_hour, 52);
FIELD_AT(module_info, reserved_ones, 56);
FIELD_AT(module_info, requirements, 64);
FIELD_AT(module_requirement, version, 32);
FIELD_AT(url_report_entry, attribute_flags, 4);
FIELD_AT(url_report_entry, text_size, 8);
