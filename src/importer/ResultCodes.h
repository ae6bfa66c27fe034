#pragma once

// The importer's result codes, as GetResultCode returns them and IMPORTER::CException carries them; 0 is
// success. The numbers are part of the importer's interface. The codes of the reading operations that
// report the end of an iteration are in EImporterFetch.
enum EImportResult : int {
    RESULT_OK = 0,
    RESULT_PAGE_OUT_OF_RANGE = 1,
    RESULT_INTERNAL = 8,  // a DOM element the operation needs is missing
    RESULT_XML_PARSE = 13,
    RESULT_XML_DOM = 14,
    RESULT_BAD_NSW = 15,
    RESULT_NO_STYLESHEET = 16,
    RESULT_XML_MISSING_ELEMENT = 17,
    RESULT_CANNOT_WRITE = 18,
    RESULT_NODE_REMOVAL = 20,
    RESULT_BAD_LAYOUT = 22,   // text after a form feed; TRN notes out of line order
    RESULT_DOM_FAILURE = 23,  // a body without lines; the DOM writer's failures
    RESULT_TOO_MANY_LINES = 35,
    RESULT_VIDEO_NAME_TOO_LONG = 36,
    RESULT_XML_ERROR = 37,
    RESULT_CANCELLED = 38,
    RESULT_VIDEO_NOT_LOCATED = 39,
    RESULT_VIDEO_NOT_LOADED = 40,
    RESULT_NO_TRN_ELEMENT = 42,
    RESULT_NO_TRANSFORMER = 45,
    RESULT_DATABASE = 46,
    RESULT_PTF_HEAD = 47,
    RESULT_PTF_CASE_INFO = 48,
    RESULT_PTF_TRANSCRIPT_INFO = 49,
    RESULT_PTF_SECTION = 50,
    RESULT_PTF_ANNOTATIONS = 51,
    RESULT_PTF_TEXT = 52,
    RESULT_WORD_FAILED = 53,
    RESULT_BAD_DATE = 54,
    RESULT_NO_DOCUMENT = 55,
    RESULT_DOM_WRITE_FAILED = 56,
    RESULT_PTX_FAILED = 63,
    RESULT_NOT_A_TRANSCRIPT = 70,  // an empty file, or one whose bytes show another kind of file
    RESULT_PDF_WITHOUT_TEXT = 71,
    RESULT_PDF_ENCRYPTED = 72,
    RESULT_PDF_DAMAGED = 73,
    RESULT_DOCX_DAMAGED = 74,
    RESULT_NOT_SUPPORTED = 99,  // a source type whose reader is not built
};
