/* The face of the Talmiron module (quarndel.so) towards its host.
 *
 * A host loads the module, asks module_get_api() for the three operations, calls htmlinit once, htmlanalyse2 for
 * each object (from any number of threads) and htmldeinit at the end. The module owns no memory of its own: it
 * takes every block, and every byte of the object, through the host's interface tables described here. */
#ifndef TALMIRON_H
#define TALMIRON_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TALMIRON_EXPORT __attribute__((visibility("default")))

/* ---- What the host offers ---- */

typedef struct host_handle host_handle;
struct host_handle {
    void* reserved;
    /* The table of one host_interface_id, or null. */
    const void* (*get_interface)(host_handle* host, uint32_t ctx, uint32_t id);
    /* Asked with (12, 3) for the handle that the object-information interface takes. */
    void* (*get_handle)(host_handle* host, uint32_t ctx, uint32_t id, uint32_t kind);
};

/* An interface is a table of function addresses, one pointer wide each; the enumerations below number the slots.
 * In a packed table each address is stored most significant byte first, and the table may start at any address.
 * A word table holds native, aligned pointers. */
enum host_interface_id {
    HOST_OBJECT_INTERFACE = 0,      /* packed */
    HOST_SERVICES_TABLE = 1,        /* packed */
    HOST_REPORT_INTERFACE = 2,      /* words */
    HOST_OBJECT_INFO_INTERFACE = 12 /* words */
};

enum object_interface_slot {
    SLOT_GET_FILE = 9,
    SLOT_GET_CONTAINER = 10,
    SLOT_GET_ROOT = 11,
    SLOT_GET_NAMES = 24,
    SLOT_DESCRIBE_CONTAINER = 55
};
typedef void* host_get_file(host_handle* host, void* root);
typedef void* host_get_container(host_handle* host, uint32_t ctx);
typedef void* host_get_root(host_handle* host, uint32_t ctx);
/* Answers a packed record of two addresses: the file's name, then the object's own name. The context, widened to a
 * pointer, stands for the object being scanned. */
typedef const void* host_get_names(host_handle* host, void* object);
/* 0 on success. A compiled-help file is family 1, kind 30; the type texts that matter are "PDF", "SWF" and "SWC". */
typedef int32_t host_describe_container(host_handle* host, void* container, uint32_t* family, uint32_t* kind,
                                        const char** type);

enum services_table_slot {
    SLOT_READ = 2,
    SLOT_SEEK = 5,
    SLOT_ALLOC = 16,
    SLOT_FREE = 17,
    SLOT_HEAP_ALLOC = 30,
    SLOT_HEAP_CREATE = 32,
    SLOT_HEAP_DESTROY = 33
};
/* read and seek answer -1 on failure. Blocks are aligned for any record and need not be cleared. */
typedef int32_t host_read(host_handle* host, uint32_t ctx, uint32_t stream, void* buffer, uint64_t count,
                          uint64_t* done);
typedef int32_t host_seek(host_handle* host, uint32_t ctx, uint32_t stream, uint64_t offset, uint32_t whence);
typedef void* host_alloc(host_handle* host, uint32_t ctx, uint64_t size);
typedef void host_free(host_handle* host, uint32_t ctx, void* block);
typedef void* host_heap_alloc(void* heap, uint32_t size);
typedef void* host_heap_create(host_handle* host, uint32_t ctx, uint32_t, uint32_t, uint32_t);
typedef void host_heap_destroy(void* heap);

enum object_info_interface_slot {
    SLOT_GET_VIEW = 4,
    SLOT_CONTAINER_SIZE = 46,
    SLOT_GET_STREAM = 47,
    SLOT_CHECKSUM = 54,
    SLOT_IS_HIT_LOCKED = 75
};
enum host_view { HOST_VIEW_HEAD = 1, HOST_VIEW_TAIL = 2 };
/* The object's first or last bytes, not NUL-terminated. */
typedef const uint8_t* host_get_view(void* handle, uint32_t which, uint64_t* size);
typedef int32_t host_container_size(void* handle, uint64_t* value);
typedef int32_t host_get_stream(void* handle, uint32_t* stream);
typedef uint32_t host_checksum(uint32_t start, const void* data, uint32_t length);
/* Not 0 switches the rule with that number off. */
typedef int32_t host_is_hit_locked(void* handle, uint32_t kind, uint32_t hit_id);

/* ---- The URL report: valid only during the call of host_report ---- */

enum url_source_flag { URL_SOURCE_IFRAME = 0x1 };
enum iframe_attribute_flag {
    IFRAME_HIDDEN = 0x1,
    IFRAME_TINY = 0x2,
    IFRAME_BEFORE_PAGE = 0x4,
    IFRAME_MARKED_SOURCE = 0x8
};

typedef struct url_report_entry url_report_entry;
struct url_report_entry {
    uint32_t source_flags;    /* url_source_flag */
    uint32_t attribute_flags; /* iframe_attribute_flag */
    uint32_t text_size;       /* counts the NUL */
    const char* text;
    url_report_entry* next;
};

typedef struct url_report_block {
    url_report_entry* first;
    uint8_t reserved[12];
} url_report_block;

enum report_interface_slot { SLOT_REPORT = 0 };
enum report_code { REPORT_URLS = 6 };
typedef void host_report(host_handle* host, uint32_t ctx, uint32_t code, const url_report_block* block);

/* ---- What the module offers ---- */

/* What the error and status words can be set to. */
enum error_code {
    TALMIRON_OK = 0,
    TALMIRON_OUT_OF_MEMORY = 1,
    TALMIRON_HOST_FAULT = 2 /* a null argument, a missing interface, a failed seek or read */
};

/* The lowest level asked for wins, but 3 and 4 go before 2, which is the default. */
enum scan_flag {
    SCAN_LEVEL_MINUS_1 = 0x1,
    SCAN_LEVEL_0 = 0x2,
    SCAN_LEVEL_1 = 0x4,
    SCAN_LEVEL_2 = 0x8,
    SCAN_LEVEL_3 = 0x10,
    SCAN_LEVEL_4 = 0x20,
    SCAN_WIDE_NAME = 0x40
};

enum scan_result_bit {
    RESULT_CONTENT = 0x1,    /* the page holds script, objects or event handlers */
    RESULT_SUSPICIOUS = 0x2, /* by points alone; detection_name is filled */
    RESULT_DETECTED = 0x4    /* detection_name is filled */
};

/* The name is copied without a NUL: pass a cleared buffer that is longer than this. */
enum { DETECTION_NAME_MAX = 26 };

typedef struct module_operations {
    /* The engine, or null with an error_code in *error. */
    void* (*htmlinit)(host_handle* host, uint32_t ctx, uint32_t* error);
    /* Releases the engine and clears *engine. Answers what it leaves in *error. */
    int32_t (*htmldeinit)(void** engine, uint32_t* error);
    /* Always answers 0. *status must be 0 on entry; if it is not 0 afterwards, the verdict may be incomplete. */
    int32_t (*htmlanalyse2)(host_handle* host, uint32_t ctx, void* engine, const char* object_name,
                            uint64_t object_size, uint32_t scan_flags, uint32_t* scan_result, uint32_t* status,
                            char* detection_name);
} module_operations;

/* A sibling module and its lowest acceptable version. The list ends at an empty name. */
typedef struct module_requirement {
    char name[32];
    uint32_t version[3];
    uint8_t reserved[8];
} module_requirement;

typedef struct module_info {
    char module_name[32];
    uint32_t version[4];
    uint16_t build_year;
    uint8_t build_month;
    uint8_t build_day;
    uint8_t build_hour;
    uint8_t build_minute;
    uint8_t build_second;
    uint8_t reserved_byte;
    uint8_t reserved_ones[8];
    const module_requirement* requirements;
    const char* display_name;
    uint8_t reserved[68];
} module_info;

TALMIRON_EXPORT uint32_t module_get_abi_version(void);
TALMIRON_EXPORT const module_info* module_get_info(void);
TALMIRON_EXPORT const module_operations* module_get_api(void);

/* The size of the container that the current object came out of; 0 when there is none. */
TALMIRON_EXPORT uint64_t get_container_size(host_handle* host, uint32_t ctx);
/* The current file's name without the host's "FIL\" prefix; null when there is none. */
TALMIRON_EXPORT const char* return_base_filename(host_handle* host, uint32_t ctx);

TALMIRON_EXPORT extern const uint32_t _lib_version;

#ifdef __cplusplus
}
#endif

#endif
