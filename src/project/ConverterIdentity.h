#pragma once

class TkdOptions;

// The values that make the generic batch machinery this converter: masks,
// extensions, names, title, version, and passing over "~$" lock files. The
// converter class itself (TkdPRES2DOC) belongs to the engine; start-up sets
// it beside these. Tests use the same function.
void WriteConverterIdentity(TkdOptions& project);
