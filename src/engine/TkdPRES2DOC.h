#pragma once
#include <string>
#include <vector>

#include "engine/TkdPowerPointOle.h"

// The converter of this program: opens each presentation through its
// worker's PowerPoint connection and saves it in PowerPoint's RTF format (6),
// or in the engine's Markdown, HTML, plain text or JSON (OutputFormat).
class TkdPRES2DOC : public TkdPowerPointOle {
public:
    TkdPRES2DOC(TkdBatch& Batch, int Count, const TkdEntryCallback& OnConverted)
        : TkdPowerPointOle(Batch, Count, OnConverted) {}

protected:
    void ConvertFile(TkdBatch& Batch, TkdNode& Node) override;

private:
    // The parts of the open presentation that its reader passed over, a line each.
    std::vector<std::string> PassedOver();
    // Saves the open presentation as Target in the project's format. With
    // KeepExisting a taken name is left alone: false, and nothing is written.
    bool SaveAs(const std::string& Target, bool KeepExisting);
};
