// The English texts. Spelling is kept exactly as shown to users.
#include "texts/texts.h"

#include <iterator>

namespace keytwine {
namespace {

// clang-format off
const NumberedText kEnglish[] = {
    {110, "Encrypt Theory Selection Password"},
    {111, "Resister Password for Encrypt Theory Selection. Same password will be needed when decode."},
    {112, "Input"},
    {113, "Cancel"},
    {115, "Encrypt Key Word"},
    {116, "Resister Keyword for Encrypt. Same Keyword will be needed when decode."},
    {117, "Input"},
    {118, "Cancel"},
    {120, "Binary Code"},
    {121, "ASCII Code"},
    {122, "Convert File Name"},
    {123, "Password for Theory"},
    {124, "Keyword for Encrypt"},
    {125, "Encrypt"},
    {126, "Decode"},
    {127, "Quit"},
    {128, "Select File and push Button."},
    {129, "Caution"},
    {130, " was already Encrypted."},
    {131, "\\"},
    {133, " was already Decoded.."},
    {136, "Not input Name yet."},
    {137, "Notice"},
    {148, "Presented by "},
    {149, "Orlend"},
    {152, "Products"},
    {153, "The \"Password for theory\" is empty. Please Enter it."},
    {154, "Read/Write Bytes"},
    {155, "Two keys guard every file you send."},
    {156, "You Find it!!!"},
    {157, ">>> Three times click and type Pomelo !(more Easter Egg)"},
    {158, " !!!! Congraturation You are GREAT! !!!"},
    {159, "<<< This Program is made for protect E-mail atachment files which send from company to customers."},
    {301, "Intro_e.htm"},
    {308, "Manual"},
    {309, "Configration"},
    {310, "Deleting source file after encryption"},
    {311, "Disable changing passwords"},
    {312, "OFF"},
    {313, "ON"},
    {314, "The File named *.KTF was already encrypted."},
    {315, "Please enter 'Password for theory' first."},
    {323, "  Manual"},
    {334, "MS Sans Sherif"},
    {335, "10"},
    {336, "8"},
    {337, "MS Sans Sherif"},
    {338, "14"},
    {339, "English"},
    {340, "User Authentication"},
    {341, " Need type 4 numeric keys for the password of starting this soft. ( Can't use ten keys. )"},
    {342, "Remember these 4 numeric keys when this soft startup."},
    {343, "NOT MATCH."},
    {344, "Remember words '"},
    {345, "' to enter user authentication password for the biginning of this software."},
    {346, "Quillmark Version"},
    {347, ".KTF"},
    {348, ".KT2"},
    {349, "Saving passwords before quit"},
    {350, "Encryption Level:"},
    {353, "AUTO SAVE"},
    {354, "NOT SAVE"},
    {355, "KTF(Old Version)"},
    {356, "KT2(Higher)"},
    {357, "Password :"},
    {358, "Security Version :"},
    {359, "Not Selected"},
    {360, "Encrypted File"},
    {361, "Normal File"},
    {362, "0"},
    {364, "Making self decryption file."},
    {365, ".KT3"},
    {366, "KT3(Highest)"},
    {367, "Do my best for your beautiful life !"},
    {368, "Orlend save you from hackers in the INTERNET!!!"},
    {369, "This path is too long for the engine:\n%1\n\nThe job needs a path of %2 bytes; the engine takes at most %3. Move the file to a folder with a shorter path, or give it a shorter name. Nothing was written."},
    {370, "This file's name already ends in %1, the extension of the chosen level:\n%2\n\nIt is not encrypted again. Nothing was written."},
    {371, "This file's name does not end in .KTF, .KT2 or .KT3, so it cannot be decoded:\n%1\n\nNothing was written."},
    {372, "The output is complete, but the source file was not erased:\n%1\n\n%2"},
    {373, "It is a symbolic link. Links are never erased: erasing one would leave the file it points to in place."},
    {374, "Its folder does not allow deleting files."},
    {375, "The system refused to delete it."},
    {376, "The output file cannot be written:\n%1\n\nA folder, or another item that is not a file, already has that name. Nothing was written and the source file is kept."},
};
// clang-format on

} // namespace

// LoadText binary-searches this table, so its entries must stay in ascending number order as they
// are now. A number not listed here reads as an empty text.
const NumberedText* EnglishTexts(int& count)
{
    // std::size counts the array's entries, so adding an entry updates count with no other change.
    count = static_cast<int>(std::size(kEnglish));
    return kEnglish;
}

} // namespace keytwine
