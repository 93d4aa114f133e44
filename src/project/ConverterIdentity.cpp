/*
 * Fills a project's options with the fixed values that identify this converter: source masks and
 * filter, target extension, names, title, version, and skipping lock files.
 */
#include "project/ConverterIdentity.h"

#include "project/TkdOptions.h"

void WriteConverterIdentity(TkdOptions& project) {
    project.SourceMask = "*.ppt?";
    project.SourceFilter = "Presentations|*.ppt;*.pptx;*.pptm|All files|*";
    project.TargetExt = ".rtf";
    project.ShortName = "pres2doc";
    // ProjectExt is built from ShortName, so ShortName must be set first; the project filter's
    // mask then repeats ProjectExt.
    project.ProjectExt = ".batch-" + project.ShortName;
    project.ProjectFilter = "Slidewright Project|*" + project.ProjectExt;
    project.Title = "Slidewright Converter";
    project.Version = SW_VERSION;
    project.SkipLockFiles = true;
}
