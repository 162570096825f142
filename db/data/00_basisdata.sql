SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The shared database this branch was loaded with (scripts/db-load sets
-- @velmora_shared); read by the routines through tb_basisdata.
INSERT INTO tb_basisdata (Peran, NamaDatabase)
SELECT 'shared', @velmora_shared FROM DUAL WHERE IFNULL(@velmora_shared, '') <> ''
ON DUPLICATE KEY UPDATE NamaDatabase = VALUES(NamaDatabase);
