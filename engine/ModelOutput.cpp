/*
 * Forwards log output to the shared link, a single line as a list of one.
 */
#include "ModelOutput.h"

#include "ModelLink.h"

ModelOutput::ModelOutput(std::shared_ptr<ModelLink> link)
    : link_(std::move(link))
{
}

void ModelOutput::lines(const QStringList& lines)
{
    link_->postLines(lines);
}

void ModelOutput::line(const QString& line)
{
    link_->postLines({ line });
}
