<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>The Pelinart developers</source>
        <translation>Nhóm phát triển Pelinart</translation>
    </message>
    <message>
        <source>Writing Vietnamese with Han and Nôm</source>
        <translation>Viết tiếng Việt bằng chữ Hán và chữ Nôm</translation>
    </message>
    <message>
        <source>Website: </source>
        <translation>Trang web: </translation>
    </message>
    <message>
        <source>The dictionary is built from the Unihan database of the Unicode Consortium, the Han and Nôm tables of m17n-db by HueCIT (LGPL-2.1 or later), Nôm usage counts from Liu2k5/Quoc-ngu-sang-Han-Nom (Apache-2.0) and rime-essay (LGPL-3).</source>
        <translation>Từ điển được dựng từ cơ sở dữ liệu Unihan của Unicode Consortium, các bảng chữ Hán và chữ Nôm của m17n-db do HueCIT soạn (LGPL-2.1 trở lên), số lần dùng chữ Nôm từ Liu2k5/Quoc-ngu-sang-Han-Nom (Apache-2.0) và rime-essay (LGPL-3).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Đóng</translation>
    </message>
</context>
<context>
    <name>Board</name>
    <message>
        <source>Viet-to-Han dictionary</source>
        <translation>Từ điển Việt – Hán</translation>
    </message>
    <message>
        <source>Han-to-Viet dictionary</source>
        <translation>Từ điển Hán – Việt</translation>
    </message>
    <message>
        <source>Forget every character you chose, so that the dictionary&apos;s own order comes back?</source>
        <translation>Quên mọi chữ bạn đã chọn để trở lại thứ tự vốn có của từ điển?</translation>
    </message>
    <message>
        <source>Your choices could not be forgotten.</source>
        <translation>Không xoá được các lựa chọn của bạn.</translation>
    </message>
    <message>
        <source>Character font in documents…</source>
        <translation>Phông chữ Hán Nôm trong văn bản…</translation>
    </message>
    <message>
        <source>Character font in documents</source>
        <translation>Phông chữ Hán Nôm trong văn bản</translation>
    </message>
    <message>
        <source>Second candidate font…</source>
        <translation>Phông thứ hai cho các ô chữ…</translation>
    </message>
    <message>
        <source>Second candidate font</source>
        <translation>Phông thứ hai cho các ô chữ</translation>
    </message>
    <message>
        <source>Clear both fonts</source>
        <translation>Bỏ cả hai phông</translation>
    </message>
    <message>
        <source>Typing Vietnamese</source>
        <translation>Gõ tiếng Việt</translation>
    </message>
    <message>
        <source>Telex (hoaf → hoà)</source>
        <translation>Telex (hoaf → hoà)</translation>
    </message>
    <message>
        <source>VNI (hoa2 → hoà)</source>
        <translation>VNI (hoa2 → hoà)</translation>
    </message>
    <message>
        <source>Off (use your own input method)</source>
        <translation>Tắt (dùng bộ gõ riêng của bạn)</translation>
    </message>
    <message>
        <source>Order candidates</source>
        <translation>Xếp thứ tự các chữ</translation>
    </message>
    <message>
        <source>Most likely first</source>
        <translation>Chữ hay dùng trước</translation>
    </message>
    <message>
        <source>By character code</source>
        <translation>Theo mã chữ</translation>
    </message>
    <message>
        <source>Learn from my choices</source>
        <translation>Học theo lựa chọn của tôi</translation>
    </message>
    <message>
        <source>Forget what I chose…</source>
        <translation>Quên các chữ tôi đã chọn…</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Ngôn ngữ</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Theo hệ thống</translation>
    </message>
    <message>
        <source>The dictionary&apos;s password was changed.</source>
        <translation>Đã đổi mật khẩu của từ điển.</translation>
    </message>
    <message>
        <source>Change password…</source>
        <translation>Đổi mật khẩu…</translation>
    </message>
    <message>
        <source>Quick typing</source>
        <translation>Gõ nhanh</translation>
    </message>
    <message>
        <source>In the Viet-to-Han window, Enter sends the first character, and spaces, punctuation and Ctrl+Enter go to the document</source>
        <translation>Trong cửa sổ Việt → Hán, Enter gửi chữ thứ nhất; dấu cách, dấu câu và Ctrl+Enter đi thẳng vào văn bản</translation>
    </message>
    <message>
        <source>Your choices could not be shared with the input method.</source>
        <translation>Không chia sẻ được các lựa chọn của bạn với bộ gõ.</translation>
    </message>
    <message>
        <source>Your own entries and choices are now shared with the input method.</source>
        <translation>Từ bạn tự thêm và các lựa chọn của bạn nay được chia sẻ với bộ gõ.</translation>
    </message>
    <message>
        <source>The shared files, in %1, are not encrypted: anyone who can read your files can read which readings and characters you added and chose (never their meanings).</source>
        <translation>Các tệp chia sẻ, trong %1, không được mã hoá: ai đọc được tệp của bạn thì đọc được những âm đọc và chữ bạn đã thêm và đã chọn (không bao giờ có nghĩa của chúng).</translation>
    </message>
    <message>
        <source>Share my choices with the input method</source>
        <translation>Chia sẻ lựa chọn của tôi với bộ gõ</translation>
    </message>
    <message>
        <source>Full-width punctuation (，。：；！？)</source>
        <translation>Dấu câu toàn khổ (，。：；！？)</translation>
    </message>
    <message>
        <source>Quick typing sends the marks , . : ; ! ? after Han and Nôm text in their full-width forms</source>
        <translation>Khi gõ nhanh, các dấu , . : ; ! ? sau chữ Hán Nôm được gửi ở dạng toàn khổ</translation>
    </message>
</context>
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Change password</source>
        <translation>Đổi mật khẩu</translation>
    </message>
    <message>
        <source>The dictionary&apos;s new password. Keep it safe: without it the dictionary does not open.</source>
        <translation>Mật khẩu mới của từ điển. Hãy giữ kỹ: không có nó thì từ điển không mở được.</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Mật khẩu mới:</translation>
    </message>
    <message>
        <source>Again:</source>
        <translation>Nhập lại:</translation>
    </message>
    <message>
        <source>Keep it in the keyring</source>
        <translation>Lưu vào kho khoá</translation>
    </message>
</context>
<context>
    <name>DictionaryCheck</name>
    <message>
        <source>The dictionary file %1 is damaged: parts of it can no longer be read.</source>
        <translation>Tệp từ điển %1 bị hỏng: có những phần không còn đọc được.</translation>
    </message>
    <message>
        <source>Quit Pelinart, then save what can still be read into a list with:
    pelinart-dict export --salvage FILE</source>
        <translation>Hãy thoát Pelinart, rồi lưu những gì còn đọc được vào một danh sách bằng lệnh:
    pelinart-dict export --salvage TỆP</translation>
    </message>
    <message>
        <source>Deleting your copy of the dictionary (%1) brings back the bundled one at the next start. Your own entries and learned choices go with it unless you exported them first; pelinart-dict import FILE brings them back.</source>
        <translation>Xoá bản từ điển của bạn (%1) thì lần khởi động sau từ điển kèm theo sẽ trở lại. Các mục bạn tự thêm và các lựa chọn đã học sẽ mất theo, trừ khi bạn đã xuất chúng trước; lệnh pelinart-dict import TỆP đưa chúng trở lại.</translation>
    </message>
</context>
<context>
    <name>DictionaryController</name>
    <message>
        <source>“%1” is not in the dictionary.</source>
        <translation>Từ điển không có “%1”.</translation>
    </message>
</context>
<context>
    <name>DictionaryDb</name>
    <message>
        <source>The dictionary file cannot be written (it is read-only).</source>
        <translation>Không ghi được vào tệp từ điển (tệp chỉ cho đọc).</translation>
    </message>
    <message>
        <source>Pelinart is running and holds the dictionary: quit it first.</source>
        <translation>Pelinart đang chạy và giữ từ điển: hãy thoát Pelinart trước.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Ổ đĩa đã đầy.</translation>
    </message>
    <message>
        <source>The dictionary file could not be read or written.</source>
        <translation>Không đọc hoặc ghi được tệp từ điển.</translation>
    </message>
    <message>
        <source>The dictionary file is damaged.</source>
        <translation>Tệp từ điển bị hỏng.</translation>
    </message>
    <message>
        <source>The dictionary file is not a dictionary, or its password is wrong.</source>
        <translation>Tệp này không phải từ điển, hoặc mật khẩu của nó sai.</translation>
    </message>
    <message>
        <source>The dictionary file cannot be opened.</source>
        <translation>Không mở được tệp từ điển.</translation>
    </message>
    <message>
        <source>Access to the dictionary file was refused.</source>
        <translation>Không được phép truy cập tệp từ điển.</translation>
    </message>
    <message>
        <source>The dictionary refused the entry.</source>
        <translation>Từ điển không nhận mục này.</translation>
    </message>
    <message>
        <source>The dictionary reported error %1.</source>
        <translation>Từ điển báo lỗi %1.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Tệp %1 không tồn tại.</translation>
    </message>
    <message>
        <source>%1 is a loop of symbolic links that never reaches a file.</source>
        <translation>%1 là một vòng liên kết tượng trưng không bao giờ dẫn tới tệp nào.</translation>
    </message>
    <message>
        <source>A part of %1 is not a folder.</source>
        <translation>Một phần của %1 không phải là thư mục.</translation>
    </message>
    <message>
        <source>%1 cannot be reached: permission denied.</source>
        <translation>Không truy cập được %1: không có quyền.</translation>
    </message>
    <message>
        <source>The name %1 is too long.</source>
        <translation>Tên %1 quá dài.</translation>
    </message>
    <message>
        <source>%1 cannot be reached: %2.</source>
        <translation>Không truy cập được %1: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a dictionary file.</source>
        <translation>%1 là một thư mục, không phải tệp từ điển.</translation>
    </message>
    <message>
        <source>%1 is not a dictionary file.</source>
        <translation>%1 không phải là tệp từ điển.</translation>
    </message>
    <message>
        <source>The dictionary is not open.</source>
        <translation>Từ điển chưa được mở.</translation>
    </message>
    <message>
        <source>The name %1 is not UTF-8 text, which this program cannot pass on: give the file a name in UTF-8.</source>
        <translation>Tên %1 không phải văn bản UTF-8, chương trình không chuyển tiếp được: hãy đặt cho tệp một tên bằng UTF-8.</translation>
    </message>
    <message>
        <source>No password was given for the dictionary: the password is empty.</source>
        <translation>Chưa có mật khẩu cho từ điển: mật khẩu để trống.</translation>
    </message>
    <message>
        <source>A change to the dictionary was interrupted before it was finished; it was undone, and the dictionary is as it was before that change.</source>
        <translation>Một thay đổi trên từ điển đã bị ngắt trước khi xong; thay đổi đó đã được huỷ, từ điển trở lại như trước khi thay đổi.</translation>
    </message>
    <message>
        <source>Another program (%1, process %2) is using the dictionary: wait until it has finished, or quit it first.</source>
        <translation>Một chương trình khác (%1, tiến trình %2) đang dùng từ điển: hãy chờ nó xong, hoặc thoát nó trước.</translation>
    </message>
    <message>
        <source>A change to the dictionary was interrupted and cannot be undone, because the file cannot be written: %1</source>
        <translation>Một thay đổi trên từ điển đã bị ngắt và không huỷ được, vì không ghi được vào tệp: %1</translation>
    </message>
    <message>
        <source>A change to the dictionary was interrupted and could not be undone: %1</source>
        <translation>Một thay đổi trên từ điển đã bị ngắt và không huỷ được: %1</translation>
    </message>
    <message>
        <source>The new password could not be written into the file (another program may have been changing it at the same time): try again.</source>
        <translation>Không ghi được mật khẩu mới vào tệp (có thể một chương trình khác đang thay đổi tệp cùng lúc): hãy thử lại.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written, and a change to the dictionary needs to write beside the file.</source>
        <translation>Không ghi được vào thư mục %1, mà mỗi thay đổi từ điển cần ghi bên cạnh tệp.</translation>
    </message>
    <message>
        <source>Another program is reading the dictionary: try again in a moment.</source>
        <translation>Một chương trình khác đang đọc từ điển: hãy thử lại sau giây lát.</translation>
    </message>
</context>
<context>
    <name>DictionaryEditor</name>
    <message>
        <source>The dictionary gave no reason.</source>
        <translation>Từ điển không cho biết lý do.</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Đã xong</translation>
    </message>
    <message>
        <source>The entry was not added.</source>
        <translation>Chưa thêm được mục này.</translation>
    </message>
    <message>
        <source>Type the reading: an entry without one cannot be looked up.</source>
        <translation>Hãy gõ âm đọc: mục không có âm đọc thì không tra được.</translation>
    </message>
    <message>
        <source>Type the character: an entry without one cannot be looked up.</source>
        <translation>Hãy gõ chữ: mục không có chữ thì không tra được.</translation>
    </message>
    <message>
        <source>The entries were not deleted.</source>
        <translation>Chưa xoá được các mục này.</translation>
    </message>
</context>
<context>
    <name>DictionaryLocation</name>
    <message>
        <source>no bundled dictionary at %1</source>
        <translation>không có từ điển kèm theo ở %1</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>không tạo được thư mục %1</translation>
    </message>
    <message>
        <source>Your own copy of the dictionary could not be made: %1.</source>
        <translation>Không tạo được bản từ điển riêng của bạn: %1.</translation>
    </message>
    <message>
        <source>Your own copy of the dictionary was made: %1.</source>
        <translation>Đã tạo bản từ điển riêng của bạn: %1.</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 không phải là thư mục</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 không phải là tệp thường</translation>
    </message>
    <message>
        <source>%1 belongs to another user: your entries are never written there</source>
        <translation>%1 thuộc về người dùng khác: các mục của bạn không bao giờ được ghi vào đó</translation>
    </message>
    <message>
        <source>others may write in %1: your entries are never kept there (make it yours alone with chmod go-w)</source>
        <translation>người khác có thể ghi vào %1: các mục của bạn không bao giờ được giữ ở đó (hãy để chỉ mình bạn có quyền bằng chmod go-w)</translation>
    </message>
    <message>
        <source>Your own copy of the dictionary cannot be kept where it belongs: %1. Name another with PELINART_DICTIONARY.</source>
        <translation>Không thể giữ bản từ điển riêng của bạn ở chỗ của nó: %1. Hãy chỉ định chỗ khác bằng PELINART_DICTIONARY.</translation>
    </message>
</context>
<context>
    <name>DictionaryUnlock</name>
    <message>
        <source>The dictionary did not open. Its password may be different from the one given, or the file may be damaged.</source>
        <translation>Không mở được từ điển. Có thể mật khẩu của nó khác mật khẩu đã cho, hoặc tệp bị hỏng.</translation>
    </message>
    <message>
        <source>The dictionary did not open with that password either: the password may be wrong, or the file may be damaged (%1). Pelinart ends now.</source>
        <translation>Với mật khẩu này từ điển cũng không mở được: có thể mật khẩu sai, hoặc tệp bị hỏng (%1). Pelinart sẽ đóng lại.</translation>
    </message>
    <message>
        <source>The password could not be kept in the keyring: %1</source>
        <translation>Không lưu được mật khẩu vào kho khoá: %1</translation>
    </message>
</context>
<context>
    <name>DictionaryUpgrade</name>
    <message>
        <source>cannot be written (it is read-only)</source>
        <translation>không ghi được (tệp chỉ cho đọc)</translation>
    </message>
    <message>
        <source>is in use by another program</source>
        <translation>đang được một chương trình khác dùng</translation>
    </message>
    <message>
        <source>cannot be written: the disk is full</source>
        <translation>không ghi được: ổ đĩa đã đầy</translation>
    </message>
    <message>
        <source>could not be read or written</source>
        <translation>không đọc hoặc ghi được</translation>
    </message>
    <message>
        <source>is damaged</source>
        <translation>bị hỏng</translation>
    </message>
    <message>
        <source>is not a dictionary, or its password is wrong</source>
        <translation>không phải từ điển, hoặc mật khẩu sai</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>không mở được</translation>
    </message>
    <message>
        <source>cannot be reached: access was refused</source>
        <translation>không truy cập được: không có quyền</translation>
    </message>
    <message>
        <source>reported error %1</source>
        <translation>báo lỗi %1</translation>
    </message>
    <message>
        <source>your dictionary</source>
        <translation>từ điển của bạn</translation>
    </message>
    <message>
        <source>the dictionary that comes with the program</source>
        <translation>từ điển kèm theo chương trình</translation>
    </message>
    <message>
        <source>the new dictionary file</source>
        <translation>tệp từ điển mới</translation>
    </message>
    <message>
        <source>is not a dictionary</source>
        <translation>không phải từ điển</translation>
    </message>
    <message>
        <source>Your dictionary could not be brought up to date: %1. It was left as it was and still works; the update will be tried again at the next start.</source>
        <translation>Không cập nhật được từ điển của bạn: %1. Từ điển vẫn được giữ nguyên và vẫn dùng được; lần khởi động sau sẽ thử cập nhật lại.</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>không đọc được</translation>
    </message>
    <message>
        <source>no backup of it could be made in %1</source>
        <translation>không sao lưu được vào %1</translation>
    </message>
    <message>
        <source>could not be written in %1</source>
        <translation>không ghi được vào %1</translation>
    </message>
    <message>
        <source>Your dictionary was brought up to date with the one that comes with this version of the program; your own entries (%1) and picked characters (%2) were kept. The old copy is saved as %3.</source>
        <translation>Từ điển của bạn đã được cập nhật theo từ điển kèm theo phiên bản này của chương trình; các mục riêng của bạn (%1) và các chữ bạn đã chọn (%2) vẫn được giữ. Bản cũ được lưu thành %3.</translation>
    </message>
    <message>
        <source>is incomplete</source>
        <translation>không đầy đủ</translation>
    </message>
    <message>
        <source>could not be given the old one&apos;s access rights</source>
        <translation>không nhận được quyền truy cập của tệp cũ</translation>
    </message>
    <message>
        <source>the update was stopped before it was finished</source>
        <translation>việc cập nhật bị dừng trước khi xong</translation>
    </message>
    <message>
        <source>could not take the place of the old one</source>
        <translation>không thay được tệp cũ</translation>
    </message>
</context>
<context>
    <name>DictionaryWindow</name>
    <message>
        <source>Don&apos;t put this first</source>
        <translation>Đừng xếp chữ này lên đầu</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Đổi</translation>
    </message>
    <message>
        <source>Change the dictionary</source>
        <translation>Đổi sang từ điển kia</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ẩn</translation>
    </message>
    <message>
        <source>Hide this dictionary</source>
        <translation>Ẩn từ điển này</translation>
    </message>
    <message>
        <source>prev</source>
        <translation>trang trước</translation>
    </message>
    <message>
        <source>next</source>
        <translation>trang sau</translation>
    </message>
    <message>
        <source>Don&apos;t use this pair</source>
        <translation>Đừng dùng cặp chữ này</translation>
    </message>
</context>
<context>
    <name>DocumentCommands</name>
    <message>
        <source>The selection is too long to convert at once: select at most %1 syllables.</source>
        <translation>Phần đã chọn quá dài để chuyển một lần: hãy chọn nhiều nhất %1 âm tiết.</translation>
    </message>
    <message>
        <source>The dictionary cannot be read, so there are no readings to set above the characters.</source>
        <translation>Không đọc được từ điển, nên không có âm đọc nào để ghi trên đầu chữ.</translation>
    </message>
</context>
<context>
    <name>DocumentSender</name>
    <message>
        <source>Writer is not reachable: %1 is on the clipboard. Right-click the board to start Writer.</source>
        <translation>Không kết nối được Writer: %1 đã nằm trong bộ nhớ tạm. Nhấp chuột phải vào bảng chính để mở Writer.</translation>
    </message>
    <message>
        <source>Writer did not answer in time: %1 is on the clipboard. It may still arrive in the document.</source>
        <translation>Writer không trả lời kịp: %1 đã nằm trong bộ nhớ tạm. Có thể chữ vẫn sẽ vào văn bản.</translation>
    </message>
    <message>
        <source>Writer could not take %1: it is on the clipboard. Is a document open in Writer?</source>
        <translation>Writer không nhận được %1: chữ đã nằm trong bộ nhớ tạm. Writer có đang mở văn bản nào không?</translation>
    </message>
    <message>
        <source>Check the line, then press Enter: it replaces the selection in Writer.</source>
        <translation>Xem lại dòng này, rồi bấm Enter: nó sẽ thay phần đã chọn trong Writer.</translation>
    </message>
    <message>
        <source>Nothing is selected in Writer: select the text first.</source>
        <translation>Chưa chọn gì trong Writer: hãy chọn đoạn văn trước.</translation>
    </message>
    <message>
        <source>The selection in Writer is not text (a frame or an image): select the text itself.</source>
        <translation>Phần đã chọn trong Writer không phải là chữ (một khung hay một hình): hãy chọn chính đoạn chữ.</translation>
    </message>
    <message>
        <source>The selection in Writer has changed since it was taken: nothing was replaced. %1 is on the clipboard.</source>
        <translation>Phần đã chọn trong Writer đã thay đổi từ lúc lấy vào: không có gì bị thay. %1 đã nằm trong bộ nhớ tạm.</translation>
    </message>
    <message>
        <source>The selection in Writer changed meanwhile: nothing was changed. Try again.</source>
        <translation>Phần đã chọn trong Writer đã thay đổi trong lúc đó: không có gì bị sửa. Hãy làm lại.</translation>
    </message>
    <message>
        <source>Writer is not reachable. Right-click the board to start Writer.</source>
        <translation>Không kết nối được Writer. Nhấp chuột phải vào bảng chính để mở Writer.</translation>
    </message>
    <message>
        <source>Writer did not answer in time: nothing was taken. Try again.</source>
        <translation>Writer không trả lời kịp: chưa lấy được gì. Hãy làm lại.</translation>
    </message>
    <message>
        <source>Writer did not answer in time: the readings may still appear.</source>
        <translation>Writer không trả lời kịp: âm đọc có thể vẫn sẽ hiện ra.</translation>
    </message>
    <message>
        <source>Writer could not work on the selection. Is a document open in Writer?</source>
        <translation>Writer không xử lý được phần đã chọn. Writer có đang mở một văn bản không?</translation>
    </message>
</context>
<context>
    <name>EditorWindow</name>
    <message>
        <source>Font</source>
        <translation>Phông</translation>
    </message>
    <message>
        <source>Pelinart – Dictionary editor</source>
        <translation>Pelinart – Sửa từ điển</translation>
    </message>
    <message>
        <source>Viet</source>
        <extracomment>The reading, in Vietnamese.</extracomment>
        <translation>Việt</translation>
    </message>
    <message>
        <source>Han</source>
        <extracomment>The Han or Nôm character.</extracomment>
        <translation>Hán</translation>
    </message>
    <message>
        <source>Nghia</source>
        <extracomment>The meaning.</extracomment>
        <translation>Nghĩa</translation>
    </message>
    <message>
        <source>Take the selection from the document</source>
        <translation>Lấy đoạn đang chọn trong văn bản</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Thêm</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Xoá</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ẩn</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Mất kết nối</translation>
    </message>
    <message>
        <source>Halt</source>
        <translation>Dừng</translation>
    </message>
</context>
<context>
    <name>FileCopy</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>không đọc được %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>không ghi được %1: %2</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>không tạo được %1: %2</translation>
    </message>
    <message>
        <source>cannot rename %1 to %2: %3</source>
        <translation>không đổi tên được %1 thành %2: %3</translation>
    </message>
</context>
<context>
    <name>FontChooser</name>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Phông:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Cỡ chữ:</translation>
    </message>
</context>
<context>
    <name>HanVietWindow</name>
    <message>
        <source>Pelinart – Han → Viet</source>
        <translation>Pelinart – Hán → Việt</translation>
    </message>
    <message>
        <source>Rad</source>
        <extracomment>Short for &quot;Radical&quot; on a narrow button.</extracomment>
        <translation>Bộ</translation>
    </message>
    <message>
        <source>Radical</source>
        <translation>Bộ thủ</translation>
    </message>
    <message>
        <source>Strk</source>
        <extracomment>Short for &quot;Strokes&quot; on a narrow button.</extracomment>
        <translation>Nét</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Số nét</translation>
    </message>
</context>
<context>
    <name>HelpLauncher</name>
    <message>
        <source>The help pages are missing: they were not installed with the program (looked for in %1).</source>
        <translation>Thiếu các trang trợ giúp: chúng không được cài cùng chương trình (đã tìm trong %1).</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Pelinart help</source>
        <translation>Trợ giúp Pelinart</translation>
    </message>
</context>
<context>
    <name>LookupWindow</name>
    <message>
        <source>Cannot continue</source>
        <translation>Không thể tiếp tục</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>không ghi được %1: %2</translation>
    </message>
    <message>
        <source>%1 is a folder: name a file in it.</source>
        <translation>%1 là một thư mục: hãy đặt tên một tệp trong đó.</translation>
    </message>
    <message>
        <source>%1 is not a regular file: name a file to write.</source>
        <translation>%1 không phải tệp thường: hãy đặt tên một tệp để ghi.</translation>
    </message>
    <message>
        <source>%1 is a pipe that no program is reading from: nothing was written.</source>
        <translation>%1 là một đường ống không có chương trình nào đang đọc: không ghi gì cả.</translation>
    </message>
    <message>
        <source>%1 is a socket or a block device, not a file to write.</source>
        <translation>%1 là một socket hoặc thiết bị khối, không phải tệp để ghi.</translation>
    </message>
    <message>
        <source>cannot write %1: it is not open</source>
        <translation>không ghi được %1: tệp chưa được mở</translation>
    </message>
    <message>
        <source>%1 is no longer a regular file: nothing was written.</source>
        <translation>%1 không còn là tệp thường: không ghi gì cả.</translation>
    </message>
</context>
<context>
    <name>PageSalvage</name>
    <message>
        <source>The first page of %1 cannot be decrypted: the password is wrong, or the beginning of the file is damaged.</source>
        <translation>Không giải mã được trang đầu của %1: mật khẩu sai, hoặc phần đầu tệp bị hỏng.</translation>
    </message>
    <message>
        <source>%1 of the file&apos;s %2 pages cannot be read.</source>
        <translation>Không đọc được %1 trong %2 trang của tệp.</translation>
    </message>
    <message>
        <source>The list of the dictionary&apos;s tables cannot be read whole.</source>
        <translation>Không đọc được trọn danh sách các bảng của từ điển.</translation>
    </message>
    <message>
        <source>%1 rows were left out: their pages may belong to another table.</source>
        <translation>Đã bỏ qua %1 dòng: các trang chứa chúng có thể thuộc về một bảng khác.</translation>
    </message>
    <message>
        <source>%1 rows were left out: they continue on pages that cannot be read.</source>
        <translation>Đã bỏ qua %1 dòng: phần tiếp của chúng nằm trên những trang không đọc được.</translation>
    </message>
    <message>
        <source>Parts of the dictionary do not fit together; what they hold was left out.</source>
        <translation>Một số phần của từ điển không khớp với nhau; những gì chúng chứa đã bị bỏ qua.</translation>
    </message>
    <message>
        <source>A journal of an unfinished change lies beside the file; it was not applied.</source>
        <translation>Bên cạnh tệp có nhật ký của một thay đổi chưa hoàn tất; nhật ký đó không được áp dụng.</translation>
    </message>
</context>
<context>
    <name>PasswordChange</name>
    <message>
        <source>The two passwords differ. Type the same password twice.</source>
        <translation>Hai mật khẩu không giống nhau. Hãy gõ cùng một mật khẩu hai lần.</translation>
    </message>
    <message>
        <source>The password was not changed; the dictionary keeps the old one. %1</source>
        <translation>Mật khẩu chưa được đổi; từ điển vẫn giữ mật khẩu cũ. %1</translation>
    </message>
    <message>
        <source>The new password could not be kept in the keyring (%1): Pelinart will ask for it at its next start.</source>
        <translation>Không lưu được mật khẩu mới vào kho khoá (%1): lần khởi động sau Pelinart sẽ hỏi mật khẩu.</translation>
    </message>
    <message>
        <source>The keyring still holds the old password (%1): Pelinart will ask for the new one at its next start.</source>
        <translation>Kho khoá vẫn giữ mật khẩu cũ (%1): lần khởi động sau Pelinart sẽ hỏi mật khẩu mới.</translation>
    </message>
    <message>
        <source>PELINART_PASSWORD still holds the old password: change it too.</source>
        <translation>PELINART_PASSWORD vẫn chứa mật khẩu cũ: hãy đổi cả nó.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Password:</source>
        <translation>Mật khẩu:</translation>
    </message>
    <message>
        <source>Keep it in the keyring</source>
        <translation>Lưu vào kho khoá</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Thoát</translation>
    </message>
</context>
<context>
    <name>PasswordText</name>
    <message>
        <source>The new password is empty.</source>
        <translation>Mật khẩu mới để trống.</translation>
    </message>
    <message>
        <source>The new password is not valid UTF-8 text: type it as text.</source>
        <translation>Mật khẩu mới không phải văn bản UTF-8 hợp lệ: hãy gõ nó dưới dạng chữ.</translation>
    </message>
    <message>
        <source>The new password holds a control character (such as a NUL byte or a tab), which cannot be typed back later: choose one of letters, digits, spaces and signs.</source>
        <translation>Mật khẩu mới chứa một ký tự điều khiển (như byte NUL hay dấu tab), sau này không gõ lại được: hãy chọn mật khẩu gồm chữ, số, dấu cách và các dấu.</translation>
    </message>
</context>
<context>
    <name>ProtectedFiles</name>
    <message>
        <source>%1 is the dictionary %2 or one of its own files: writing there would destroy it. Choose another file.</source>
        <translation>%1 là từ điển %2 hoặc một tệp của chính nó: ghi vào đó sẽ phá hỏng từ điển. Hãy chọn tệp khác.</translation>
    </message>
</context>
<context>
    <name>RadicalWindow</name>
    <message>
        <source>Pelinart – Radicals</source>
        <translation>Pelinart – Bộ thủ</translation>
    </message>
    <message>
        <source>Radical</source>
        <translation>Bộ thủ</translation>
    </message>
</context>
<context>
    <name>StripWindow</name>
    <message>
        <source>Han-to-Viet dictionary</source>
        <translation>Từ điển Hán – Việt</translation>
    </message>
</context>
<context>
    <name>StrokesWindow</name>
    <message>
        <source>Pelinart – Strokes</source>
        <translation>Pelinart – Số nét</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Số nét</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Import Text</source>
        <translation>Lấy chữ từ văn bản</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Sao chép</translation>
    </message>
    <message>
        <source>Paste to Word</source>
        <translation>Dán vào văn bản</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Sửa từ điển</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Trợ giúp</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Giới thiệu</translation>
    </message>
    <message>
        <source>Convert the selection in Writer (Ctrl+Shift+C)</source>
        <translation>Chuyển phần đã chọn trong Writer (Ctrl+Shift+C)</translation>
    </message>
    <message>
        <source>Readings above the selection in Writer (Ctrl+Shift+R); right-click to remove them</source>
        <translation>Ghi âm đọc trên đầu các chữ đã chọn trong Writer (Ctrl+Shift+R); nhấp chuột phải để bỏ</translation>
    </message>
    <message>
        <source>Readings above the selection</source>
        <translation>Ghi âm đọc trên đầu chữ</translation>
    </message>
    <message>
        <source>Remove the readings from the selection</source>
        <translation>Bỏ âm đọc khỏi phần đã chọn</translation>
    </message>
</context>
<context>
    <name>VietHanWindow</name>
    <message>
        <source>Pelinart – Viet → Han</source>
        <translation>Pelinart – Việt → Hán</translation>
    </message>
</context>
<context>
    <name>pelinart</name>
    <message>
        <source>Write Vietnamese texts with Han and Nôm characters: type a reading, press F1–F9, and the character goes to the cursor of LibreOffice Writer.

Dictionary in use: %1

Environment:
  PELINART_DICTIONARY  the dictionary file to use
  PELINART_PASSWORD    the dictionary&apos;s password
  PELINART_OFFICE      where LibreOffice listens (a UNO connection such as pipe,name=pelinart or socket,host=127.0.0.1,port=2002; now %2)</source>
        <translation>Viết văn bản tiếng Việt bằng chữ Hán và chữ Nôm: gõ âm đọc, bấm F1–F9, chữ sẽ được đưa vào chỗ con trỏ trong LibreOffice Writer.

Từ điển đang dùng: %1

Biến môi trường:
  PELINART_DICTIONARY  tệp từ điển cần dùng
  PELINART_PASSWORD    mật khẩu của từ điển
  PELINART_OFFICE      nơi LibreOffice chờ kết nối (một kết nối UNO như pipe,name=pelinart hoặc socket,host=127.0.0.1,port=2002; hiện là %2)</translation>
    </message>
    <message>
        <source>Start LibreOffice Writer</source>
        <translation>Mở LibreOffice Writer</translation>
    </message>
    <message>
        <source>LibreOffice Writer could not be started. Is it installed (package libreoffice-writer)?</source>
        <translation>Không mở được LibreOffice Writer. Máy đã cài Writer chưa (gói libreoffice-writer)?</translation>
    </message>
    <message>
        <source>Convert the quốc ngữ selected in Writer: it opens in the Viet-to-Han window as a line, and Enter puts the characters in its place. A running copy of the program does it; otherwise the program starts, then does it.</source>
        <translation>Chuyển đoạn chữ quốc ngữ đã chọn trong Writer: đoạn ấy mở ra thành một dòng trong cửa sổ Việt – Hán, và Enter đặt chữ Hán Nôm vào chỗ của nó. Chương trình đang chạy sẽ làm việc này; nếu chưa chạy thì chương trình khởi động rồi làm.</translation>
    </message>
    <message>
        <source>Put each reading above its character (ruby) in the text selected in Writer. A running copy of the program does it; otherwise the program starts, then does it.</source>
        <translation>Ghi âm đọc trên đầu mỗi chữ (ruby) trong đoạn đã chọn trong Writer. Chương trình đang chạy sẽ làm việc này; nếu chưa chạy thì chương trình khởi động rồi làm.</translation>
    </message>
    <message>
        <source>Convert the selection in Writer</source>
        <translation>Chuyển phần đã chọn trong Writer</translation>
    </message>
    <message>
        <source>Readings above the selection in Writer</source>
        <translation>Ghi âm đọc trên phần đã chọn trong Writer</translation>
    </message>
    <message>
        <source>Remove the readings from the selection in Writer</source>
        <translation>Bỏ âm đọc khỏi phần đã chọn trong Writer</translation>
    </message>
</context>
<context>
    <name>pelinart-dict</name>
    <message>
        <source>command</source>
        <translation>lệnh</translation>
    </message>
    <message>
        <source>file</source>
        <translation>tệp</translation>
    </message>
    <message>
        <source>the list to import or export</source>
        <translation>danh sách cần nhập hoặc xuất</translation>
    </message>
    <message>
        <source>Folder of the Unihan files.</source>
        <translation>Thư mục chứa các tệp Unihan.</translation>
    </message>
    <message>
        <source>dir</source>
        <translation>thư-mục</translation>
    </message>
    <message>
        <source>A word table (.mim) to merge; may be repeated.</source>
        <translation>Một bảng từ (.mim) cần gộp vào; có thể nêu nhiều lần.</translation>
    </message>
    <message>
        <source>Counts of running Nôm text: reading, character, count.</source>
        <translation>Số lần gặp trong văn bản Nôm: âm đọc, chữ, số lần.</translation>
    </message>
    <message>
        <source>Counts of words of running Nôm text: reading, characters, count; words seen twice or more become entries.</source>
        <translation>Số lần gặp các từ trong văn bản Nôm: âm đọc, các chữ, số lần; từ gặp từ hai lần trở lên thành một mục.</translation>
    </message>
    <message>
        <source>Preferred characters: reading, character, reason.</source>
        <translation>Các chữ được ưu tiên: âm đọc, chữ, lý do.</translation>
    </message>
    <message>
        <source>Character counts of a Chinese corpus (rime-essay&apos;s essay.txt): a weak hint.</source>
        <translation>Số lần gặp các chữ trong một kho văn bản tiếng Trung (essay.txt của rime-essay): chỉ là gợi ý nhẹ.</translation>
    </message>
    <message>
        <source>Also write what each source says of each entry, as tab-separated text.</source>
        <translation>Ghi thêm điều mỗi nguồn nói về từng mục, dưới dạng văn bản phân cách bằng tab.</translation>
    </message>
    <message>
        <source>The dictionary to import into, export from, check or give a password.</source>
        <translation>Từ điển để nhập vào, xuất ra, kiểm tra hoặc đặt mật khẩu.</translation>
    </message>
    <message>
        <source>Export what can be read of a damaged dictionary (export).</source>
        <translation>Xuất những gì còn đọc được của một từ điển bị hỏng (export).</translation>
    </message>
    <message>
        <source>Vietnamese names of the 214 radicals: number, radical, name.</source>
        <translation>Tên tiếng Việt của 214 bộ thủ: số, bộ, tên.</translation>
    </message>
    <message>
        <source>Vietnamese glosses of characters: reading, character, gloss.</source>
        <translation>Nghĩa tiếng Việt của các chữ: âm đọc, chữ, nghĩa.</translation>
    </message>
    <message>
        <source>Builds the pelinart dictionary, and imports or exports its entries.

  build --output FILE     build the bundled dictionary from Unihan and word tables
  import FILE.tsv         add the entries and learned choices of a tab-separated
                          list (- reads standard input)
  export FILE.tsv         write every entry and learned choice as a tab-separated list
  export --salvage FILE.tsv
                          the same from a damaged dictionary: saves what can be
                          read, skips what cannot and says what was skipped
  check                   check every page of the dictionary and say whether it is sound
  index --output FILE     write the dictionary&apos;s compiled look-up index
  ime-data --output FILE  the part of it the input method uses
  password                give your dictionary a password of its own: asked twice
                          on a terminal, else the first line of standard input

A list is UTF-8 text: a first line &quot;viet&lt;TAB&gt;han&lt;TAB&gt;nghia&quot;, then one entry a line; write a tab, line break or backslash inside a value as \t, \n or \\. The learned choices follow a line &quot;[picks]&quot; and a line &quot;viet&lt;TAB&gt;han&lt;TAB&gt;count&quot;.

Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD (its password); without it the one kept in the desktop keyring for the file, else the built-in password.

</source>
        <translation>Dựng từ điển pelinart, nhập hoặc xuất các mục của nó.

  build --output TỆP      dựng từ điển kèm theo từ Unihan và các bảng từ
  import TỆP.tsv          thêm các mục và lựa chọn đã học từ một danh sách
                          phân cách bằng tab (- là đọc từ đầu vào chuẩn)
  export TỆP.tsv          ghi mọi mục và lựa chọn đã học thành danh sách phân cách bằng tab
  export --salvage TỆP.tsv
                          như trên, từ một từ điển bị hỏng: lưu những gì đọc được,
                          bỏ qua những gì không đọc được và nói rõ đã bỏ qua gì
  check                   kiểm tra mọi trang của từ điển và cho biết nó có lành không
  index --output TỆP      ghi chỉ mục tra cứu đã biên dịch của từ điển
  ime-data --output TỆP   phần của chỉ mục đó mà bộ gõ dùng
  password                đặt cho từ điển của bạn một mật khẩu riêng: hỏi hai lần
                          trên thiết bị đầu cuối, nếu không thì đọc dòng đầu của đầu vào chuẩn

Danh sách là văn bản UTF-8: dòng đầu là &quot;viet&lt;TAB&gt;han&lt;TAB&gt;nghia&quot;, sau đó mỗi dòng một mục; trong một giá trị, viết dấu tab, xuống dòng hay gạch chéo ngược thành \t, \n hay \\. Các lựa chọn đã học đứng sau một dòng &quot;[picks]&quot; và một dòng &quot;viet&lt;TAB&gt;han&lt;TAB&gt;count&quot;.

Biến môi trường: PELINART_DICTIONARY (tệp từ điển), PELINART_PASSWORD (mật khẩu của nó); nếu không có thì dùng mật khẩu lưu trong kho khoá của máy cho tệp đó, nếu không nữa thì mật khẩu có sẵn.

</translation>
    </message>
    <message>
        <source>build, import, export, check, index, ime-data or password</source>
        <translation>build, import, export, check, index, ime-data hoặc password</translation>
    </message>
    <message>
        <source>The file to build (build, index, ime-data).</source>
        <translation>Tệp cần dựng (build, index, ime-data).</translation>
    </message>
    <message>
        <source>Options of build alone (the sources of the bundled dictionary):</source>
        <translation>Tùy chọn chỉ dành cho build (các nguồn của từ điển kèm theo):</translation>
    </message>
    <message>
        <source> [default: %1]</source>
        <translation> [mặc định: %1]</translation>
    </message>
</context>
<context>
    <name>pelinart-fcitx5-add</name>
    <message>
        <source>Usage: pelinart-fcitx5-add
Adds the input method Hán Nôm (Pelinart) to the current input method group of the running fcitx5, and says what it did.
Exit status: 0 added or already there, 1 fcitx5 is not running or does not know the input method, 2 no session bus or another failure.</source>
        <translation>Cách dùng: pelinart-fcitx5-add
Thêm bộ gõ Hán Nôm (Pelinart) vào nhóm bộ gõ hiện tại của fcitx5 đang chạy, và cho biết đã làm gì.
Mã thoát: 0 đã thêm hoặc đã có sẵn, 1 fcitx5 không chạy hoặc không biết bộ gõ này, 2 không có bus phiên hoặc lỗi khác.</translation>
    </message>
    <message>
        <source>there is no D-Bus session here (%1): run this inside your desktop session</source>
        <translation>ở đây không có phiên D-Bus (%1): hãy chạy lệnh này trong phiên làm việc của màn hình nền</translation>
    </message>
    <message>
        <source>fcitx5 is not running: start it (fcitx5 -d, or log in to a desktop that starts it), then run this again</source>
        <translation>fcitx5 không chạy: hãy khởi động nó (fcitx5 -d, hoặc đăng nhập vào màn hình nền có khởi động nó), rồi chạy lại lệnh này</translation>
    </message>
    <message>
        <source>fcitx5 did not answer: %1</source>
        <translation>fcitx5 không trả lời: %1</translation>
    </message>
    <message>
        <source>fcitx5 does not know the input method pelinart: install pelinart-fcitx5, restart fcitx5 (fcitx5 -r), then run this again</source>
        <translation>fcitx5 không biết bộ gõ pelinart: hãy cài pelinart-fcitx5, khởi động lại fcitx5 (fcitx5 -r), rồi chạy lại lệnh này</translation>
    </message>
    <message>
        <source>fcitx5 did not say which input methods its group holds</source>
        <translation>fcitx5 không cho biết nhóm của nó có những bộ gõ nào</translation>
    </message>
    <message>
        <source>Hán Nôm (Pelinart) is already in the input method group &quot;%1&quot;; switch to it with fcitx5&apos;s switch key or: fcitx5-remote -s pelinart</source>
        <translation>Hán Nôm (Pelinart) đã có trong nhóm bộ gõ &quot;%1&quot;; hãy chuyển sang nó bằng phím chuyển của fcitx5 hoặc: fcitx5-remote -s pelinart</translation>
    </message>
    <message>
        <source>fcitx5 refused the change: %1</source>
        <translation>fcitx5 từ chối thay đổi: %1</translation>
    </message>
    <message>
        <source>Added Hán Nôm (Pelinart) to the input method group &quot;%1&quot;; switch to it with fcitx5&apos;s switch key or: fcitx5-remote -s pelinart</source>
        <translation>Đã thêm Hán Nôm (Pelinart) vào nhóm bộ gõ &quot;%1&quot;; hãy chuyển sang nó bằng phím chuyển của fcitx5 hoặc: fcitx5-remote -s pelinart</translation>
    </message>
</context>
<context>
    <name>pelinart-lookup</name>
    <message>
        <source>text</source>
        <translation>chữ</translation>
    </message>
    <message>
        <source>a reading or a character</source>
        <translation>một âm đọc hoặc một chữ</translation>
    </message>
    <message>
        <source>The dictionary file.</source>
        <translation>Tệp từ điển.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>tệp</translation>
    </message>
    <message>
        <source>List in character code order, as the dictionary stores them, one line per entry.</source>
        <translation>Liệt kê theo thứ tự mã chữ như từ điển lưu, mỗi mục một dòng.</translation>
    </message>
    <message>
        <source>Read the text as a line of Han/Nôm characters, of any length: its reading in quốc ngữ first, then each character&apos;s readings in the line&apos;s order, with their meanings.</source>
        <translation>Đọc văn bản như một dòng chữ Hán/Nôm, dài bao nhiêu cũng được: trước hết là cách đọc cả dòng bằng chữ quốc ngữ, rồi các âm đọc của từng chữ theo thứ tự hợp với dòng, kèm nghĩa.</translation>
    </message>
    <message>
        <source>Looks a Vietnamese reading or a Han/Nôm character up in the pelinart dictionary.
A reading lists its characters, numbered as the candidate slots show them; a character lists its readings with their meanings. Characters come most likely first; a reading that finds nothing finds the syllables written without tone and vowel marks (&quot;nguoi&quot;). A text may be up to 64 characters long. With - as the text, the texts are read from standard input, one a line, and each is answered in turn, the answers separated by an empty line.

Environment: PELINART_DICTIONARY (the dictionary file), PELINART_PASSWORD.

</source>
        <translation>Tra một âm đọc tiếng Việt hoặc một chữ Hán/Nôm trong từ điển pelinart.
Một âm đọc cho ra các chữ của nó, đánh số như trên các ô chữ; một chữ cho ra các âm đọc cùng nghĩa của chúng. Chữ hay dùng đứng trước; một âm đọc không tìm thấy gì thì được tra như các âm tiết viết không dấu (&quot;nguoi&quot;). Chữ cần tra dài tối đa 64 ký tự. Với - thay cho chữ cần tra, các chữ cần tra được đọc từ đầu vào chuẩn, mỗi dòng một chữ, và được trả lời lần lượt, các câu trả lời cách nhau một dòng trống.

Biến môi trường: PELINART_DICTIONARY (tệp từ điển), PELINART_PASSWORD.

</translation>
    </message>
    <message>
        <source>The language of the meanings: vi (the Vietnamese gloss where there is one, else the English meaning) or en (the dictionary&apos;s meanings). Default: the locale&apos;s language.</source>
        <translation>Ngôn ngữ của phần nghĩa: vi (lời giảng tiếng Việt nếu có, không thì nghĩa tiếng Anh) hoặc en (nghĩa của từ điển). Mặc định: ngôn ngữ của locale.</translation>
    </message>
    <message>
        <source>Convert the text as a whole line of syllables (up to 64): the line&apos;s characters first, then each syllable&apos;s candidates ordered for the line.</source>
        <translation>Chuyển cả văn bản như một dòng nhiều âm tiết (đến 64): trước hết là các chữ của cả dòng, rồi các chữ của từng âm tiết, xếp theo dòng.</translation>
    </message>
    <message>
        <source>%1: not in the dictionary</source>
        <translation>%1: không có trong từ điển</translation>
    </message>
    <message>
        <source>(empty): nothing to look up</source>
        <translation>(trống): không có gì để tra</translation>
    </message>
    <message>
        <source>%1…: longer than %2 characters</source>
        <translation>%1…: dài hơn %2 ký tự</translation>
    </message>
    <message>
        <source>%1…: longer than %2 syllables or %3 characters</source>
        <translation>%1…: dài hơn %2 âm tiết hoặc %3 ký tự</translation>
    </message>
    <message>
        <source>--meanings takes vi or en, not %1</source>
        <translation>--meanings nhận vi hoặc en, không nhận %1</translation>
    </message>
    <message>
        <source>the line is longer than %1 characters</source>
        <translation>dòng dài hơn %1 ký tự</translation>
    </message>
    <message>
        <source>the text is longer than %1 characters; give one reading (a syllable or a short word) or one character</source>
        <translation>văn bản dài hơn %1 ký tự; hãy cho một âm đọc (một âm tiết hoặc một từ ngắn) hoặc một chữ</translation>
    </message>
</context>
<context>
    <name>tools</name>
    <message>
        <source>Exit status: 0 done, 1 nothing found, 2 bad usage, 3 the dictionary is in use (Pelinart is running), 4 the dictionary is missing, damaged or its password is wrong, 5 export --salvage saved only part of the dictionary.</source>
        <translation>Mã thoát: 0 xong, 1 không tìm thấy gì, 2 dùng sai, 3 từ điển đang được dùng (Pelinart đang chạy), 4 thiếu từ điển, từ điển hỏng hoặc mật khẩu sai, 5 export --salvage chỉ lưu được một phần từ điển.</translation>
    </message>
    <message>
        <source>PELINART_PASSWORD is set but empty: set it to the dictionary&apos;s password, or unset it to use the keyring&apos;s or the built-in one.</source>
        <translation>PELINART_PASSWORD được đặt nhưng để trống: hãy đặt nó bằng mật khẩu của từ điển, hoặc bỏ nó đi để dùng mật khẩu trong kho khoá hay mật khẩu có sẵn.</translation>
    </message>
</context>
</TS>
