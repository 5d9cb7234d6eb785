# The server of the archiving scripts, from the environment that vomar passes them. Sets
# `connection` (the options of the MySQL tools) and `client` (the client with them). The
# password stays in MYSQL_PWD, which the tools read; it never stands on a command line.
# VOMAR_HOST may list several servers, "host:port,host:port" (a single one with a comma after
# it): the tools go to the first that answers.
: "${VOMAR_DATABASE:?the database (VOMAR_DATABASE) is not given}"
if ! [[ $VOMAR_DATABASE =~ ^[A-Za-z0-9_]{1,64}$ ]]; then
    echo "the database name \"$VOMAR_DATABASE\" may hold only letters, digits and underscores" >&2
    exit 2
fi
connection=(--no-defaults --protocol=TCP --host="${VOMAR_HOST:-localhost}"
    --port="${VOMAR_PORT:-3306}" --user="${VOMAR_USER:?the user (VOMAR_USER) is not given}"
    --default-character-set=cp1250)
client=("${VOMAR_CLIENT:-mariadb}" "${connection[@]}")
