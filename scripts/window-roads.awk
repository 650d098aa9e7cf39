# Every road to a table in the window files given, as "file:line: what": SQL text in any case, a
# call of the data layer's recordset or database (whatever holds it: an auto, a handle), and any
# dao:: name but dao::Error (the error the table access throws). Comments are not read.
function report(what) { print FILENAME ":" FNR ": " what }
FNR == 1 { inblock = 0 }
{
    t = $0
    if (inblock) {
        if (!match(t, /\*\//)) next
        t = substr(t, RSTART + 2)
        inblock = 0
    }
    while (match(t, /\/\*/)) {
        before = substr(t, 1, RSTART - 1)
        after = substr(t, RSTART + 2)
        if (match(after, /\*\//)) {
            t = before " " substr(after, RSTART + 2)
        } else {
            t = before
            inblock = 1
        }
    }
    sub(/\/\/.*/, "", t)
    if (tolower(t) ~ /"[ \t]*(select|insert|update|delete|create|drop|alter|pragma)[ \t]/)
        report("a window runs SQL itself (move it to its table-access code)")
    if (t ~ /(->|\.)[ \t]*(execute|openTable|openSnapshot|openDatabase|readRows|setIndex|seek|noMatch|moveFirst|moveLast|moveNext|movePrevious|bof|eof|recordCount|setBookmark|lastModified|fieldCount|fieldNames|field|addNew|cancelUpdate|deleteRow|editMode|beginTrans|commitTrans|transactionLevel|tableNames|hasTable|fieldType|fieldSize)[ \t]*\(/ ||
        t ~ /->[ \t]*(update|edit|close|isOpen|name|index|bookmark|rollback)[ \t]*\(/ ||
        t ~ /\(\*[^()]*\)\[[ \t]*(QStringLiteral\()?"/)
        report("a window calls a recordset or database itself (move it to its table-access code)")
    u = t
    gsub(/dao::Error([^A-Za-z0-9_]|$)/, " ", u)
    if (u ~ /dao::/)
        report("a window names dao:: (move the read or write to its table-access code)")
}
