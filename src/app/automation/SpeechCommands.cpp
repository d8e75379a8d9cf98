/*
 * Registers "spoken", which answers with the recorded utterances and the name of the voice being
 * heard, and then by default forgets the utterances.
 */
#include <nlohmann/json.hpp>

#include "app/automation/Commands.h"
#include "platform/engine/Speech.h"

namespace automation {

void RegisterSpeechCommands(ScriptRunner& runner) {
    runner.Register(
        "spoken",
        [](const nlohmann::json& c) -> nlohmann::json {
            // Checked before anything is read, so a bad "clear" leaves the record untouched.
            if (c.contains("clear") && !c["clear"].is_boolean()) {
                throw CommandError("\"clear\" is true or false");
            }
            engine::RecordingVoice& record = engine::Speech::Record();
            nlohmann::json said = nlohmann::json::array();
            for (const engine::Utterance& u : record.Said()) {
                said.push_back({{"text", u.text}, {"language", u.language}});
            }
            // Runs after the copy into said; forgetting first would lose the utterances.
            if (c.value("clear", true)) {
                record.Forget();
            }
            // Null when no voice is heard, answered as "none".
            const engine::Voice* heard = engine::Speech::Heard();
            return {{"spoken", said}, {"voice", heard != nullptr ? heard->Name() : "none"}};
        },
        "what Speech has said since the last spoken (oldest first, the latest "
        "256): text and language; {\"clear\": false} keeps them");
}

}  // namespace automation
